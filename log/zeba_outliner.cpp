#include "log/zeba_outliner.h"

#include "log/f_new_i_dlg.h"
#include "log/log_dates.h"
#include "log/zeba_splash.h"
#include "platform/control_id.h"
#include "platform/modal_dialog.h"
#include "platform/registered_messages.h"
#include "resources/resource_images.h"
#include "resources/zeba_ids.h"

#include <QApplication>
#include <QKeyEvent>

QString TZebaView::RowText(const TNode& node) const {
    return QString::fromStdString(static_cast<const TZebaNode&>(node).text);
}

// The outline control as the log's actions see it.
class ZebaOutliner::Tree : public LogOutline {
public:
    explicit Tree(ZebaOutliner& window) : m_w(window) {}

    TNode& Root() override { return m_w.Root(); }
    TZebaNode* AddBranch(TNode* parent, std::unique_ptr<TZebaNode> node, int index) override {
        return static_cast<TZebaNode*>(
            m_w.TOutTree::AddBranch(parent, std::move(node), m_w.m_view, index));
    }
    TZebaNode* AddLeaf(TNode* parent, std::unique_ptr<TZebaNode> node, int index) override {
        return static_cast<TZebaNode*>(
            m_w.TOutTree::AddLeaf(parent, std::move(node), m_w.m_view, index));
    }
    void Layout() override { m_w.Layout(); }
    void Expand(int row) override { m_w.Expand(row); }
    void Collapse(int row) override { m_w.Collapse(row); }
    TNode* NodeOfRow(int row) const override { return m_w.NodeOfRow(row); }
    std::unique_ptr<TNode> DetachNodeOfRow(int row) override { return m_w.DetachNodeOfRow(row); }
    int DeleteRow(int row) override { return m_w.DeleteRow(row); }
    int RowCount() const override { return m_w.GetCount(); }
    int SelIndex() const override { return m_w.GetSelIndex(); }
    bool SetSelIndex(int row) override { return m_w.SetSelIndex(row); }
    void Clear() override {
        m_w.ClearRows();
        m_w.Root().children->clear();
    }
    void Repaint() override { m_w.viewport()->update(); }

private:
    ZebaOutliner& m_w;
};

ZebaOutliner::ZebaOutliner(QWidget* parent)
    : TOutTree(parent), m_tree(std::make_unique<Tree>(*this)), m_book(*m_tree, m_reporter) {
    SetControlId(this, zeba::id::IDC_OUTLINER);
    // The view is made here rather than at set-up, so that a log opened before the window is
    // first shown has its rows drawn.
    auto view = std::make_unique<TZebaView>();
    view->SetBitmap(TNodeView::ExpandedBitmap, LoadBitmapResource(QStringLiteral("OLOPEN")));
    view->SetBitmap(TNodeView::CollapsedBitmap, LoadBitmapResource(QStringLiteral("OLCLOSE")));
    view->SetBitmap(TNodeView::LeafBitmap, LoadBitmapResource(QStringLiteral("OLNODE")));
    m_view = static_cast<TZebaView*>(AddView(std::move(view)));
    connect(this, &TOutTree::selectionChanged, this, [this](int) {
        const TZebaNode* node = SelectedZebaNode();
        if (node && m_services.showDate)
            m_services.showDate(DateOfStamp(node->FDateTime, m_reporter));
    });
    m_book.Table().SetCommitService([this] {
        m_watch.Known();
        emit logChanged();
    });
    m_book.SetCaptionService([this](const std::string& name) { logOpened(name); });
}

void ZebaOutliner::logOpened(const std::string& name) {
    m_watch.Watch(name);
    if (m_services.setCaption)
        m_services.setCaption(name);
    emit logChanged();
}

void ZebaOutliner::tellStatus(const std::string& text) {
    if (m_services.showStatus)
        m_services.showStatus(text);
}

void ZebaOutliner::otherCopyCommitted() {
    // A dialog or an action holds lines of the outline; the next look tries again.
    if (!IsLogOpen() || m_book.Busy() || QApplication::activeModalWidget())
        return;
    m_watch.Known();
    reread("The log was changed in another copy of Zeba and has been read again.");
}

bool ZebaOutliner::ReloadLog() {
    return reread("The log has been read again.");
}

bool ZebaOutliner::reread(const std::string& why) {
    if (!m_book.ReloadLog())
        return false;
    viewport()->update();
    if (const TZebaNode* node = SelectedZebaNode(); node && m_services.showDate)
        m_services.showDate(DateOfStamp(node->FDateTime, m_reporter));
    emit logChanged();
    tellStatus(why);
    return true;
}

ZebaOutliner::~ZebaOutliner() {
    // Rows and nodes refer to the view; they go before the control's views do.
    m_tree->Clear();
    m_book.CloseLog();
}

void ZebaOutliner::SetServices(LogServices services) {
    m_services = std::move(services);
}

bool ZebaOutliner::SelectTimestamp(int64_t stamp) {
    const int row = RowOfTimestamp(stamp);
    if (row < 0 || !SetSelIndex(row))
        return false;
    emit selectionChanged(row);
    return true;
}

void ZebaOutliner::SetupWindow() {
    TOutTree::SetupWindow();
    auto* splash = new ZebaSplash(this);
    m_splash = splash;
    splash->show();
    SetHorizontalExtent(2000);
}

bool ZebaOutliner::event(QEvent* event) {
    if (AcceptDropQuery(event))
        return true;
    return TOutTree::event(event);
}

void ZebaOutliner::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete)
        m_book.DeleteSelected();
    TOutTree::keyPressEvent(event);
}

bool ZebaOutliner::OpenLog(const std::string& name) {
    return m_book.OpenLog(name);
}

bool ZebaOutliner::CreateLog(const std::string& name) {
    return m_book.CreateLog(name);
}

void ZebaOutliner::CloseLog() {
    m_watch.Watch(std::string());
    m_book.CloseLog();
    emit logChanged();
}

void ZebaOutliner::AddDay(TCalDate date) {
    m_book.AddDay(date);
}

void ZebaOutliner::AddEntry(const IngRec& ingredient) {
    if (!m_book.CanAddEntry())
        return;
    FNewIDlg dialog(this, ingredient);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const NewEntryChoice choice = dialog.Choice();
    if (choice.heading)
        m_book.AddHeading(choice.headingIndex);
    else
        m_book.AddFood(ingredient, choice.grams);
    viewport()->update();
}
