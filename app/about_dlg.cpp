/*
 * Builds the about box entirely in its constructor, and ZebaVersion supplies the version that the
 * name label shows. OK is the dialog's one button and closes it through accept.
 */
#include "app/about_dlg.h"

#include "platform/control_id.h"
#include "resources/shell_images.h"
#include "resources/zeba_ids.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace id = zeba::id;

QString ZebaVersion() {
    // ZEBA_VERSION has to be a macro that expands to a string literal, since QStringLiteral builds
    // its data at compile time.
    return QStringLiteral(ZEBA_VERSION);
}

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    SetControlId(this, id::DLG_ABOUT);
    setWindowTitle(QStringLiteral("About Zeba"));

    auto* icon = new QLabel;
    icon->setPixmap(LoadShellIcon(id::ICON_PROGRAM).pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("<b>Zeba</b> %1").arg(ZebaVersion()));
    QFont big = name->font();
    // Scaled from the label's own font, so the name follows the size in use: 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    name->setFont(big);
    auto* text = new QLabel(QStringLiteral("A food diary and food-composition database.\n"
                                           "Ingredient data: USDA National Nutrient Database "
                                           "for Standard Reference."));
    text->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans the rows of the name and the text; column 1 takes the spare width.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(text, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
}

AboutDlg::~AboutDlg() = default;
