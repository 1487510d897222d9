#pragma once

#include "nutrients/core/nutrient_panel.h"
#include "rda/core/reference_intakes.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class Reporter;
class ZebaOutliner;

// The rows of a line drawn as a table: name, amount and unit, target, per cent and a bar, the
// codes in their groups; a code above its tolerable upper level in red with the words "above
// UL".
class NutrientsView : public QWidget {
    Q_OBJECT
public:
    explicit NutrientsView(QWidget* parent = nullptr);

    void Show(QString title, QString note, NutrientPanel panel);
    const NutrientPanel& Panel() const { return m_panel; }
    const QString& Title() const { return m_title; }
    const QString& Note() const { return m_note; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override { return heightFor(width); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A row, or the caption of a group when row is null.
    struct Line {
        const NutrientRow* row;
        NutrientGroup group;
        bool share; // the share of energy from fat: per cent, not an amount
    };
    int rowHeight() const;
    int columnWidth() const;
    // As many columns as fit, up to three, so a wide pane needs no scrolling.
    int columnCount(int width) const;
    int heightFor(int width) const;

    QString m_title;
    QString m_note;
    NutrientPanel m_panel;
    std::vector<Line> m_lines;
};

// The Nutrients pane: the line selected in the log (a food, a heading or a day) with every
// nutrient against the profile's daily targets. It reads FVITS.LST and FDRI.LST when made and
// again on ReloadLists, and follows the log's selection and changes. Hovering the vitae of a
// row of the log shows them named, with their units.
class NutrientsPane : public QScrollArea {
    Q_OBJECT
public:
    NutrientsPane(ZebaOutliner* log, Reporter& reporter, QWidget* parent = nullptr);

    // Reads the two lists again (after the Vitae Codes dialog or a change of the profile).
    void ReloadLists();
    // Shows the log's selected line now, or once the log's action in flight is over.
    void Refresh();
    void RefreshLater(int milliseconds = 0);
    // Shows a record of the log with its title, as Refresh does for the selection.
    void ShowLine(const LogRecord& line, const QString& title);

    NutrientsView* View() const { return m_view; }
    const std::vector<VitaeCode>& Codes() const { return m_codes; }
    // The tooltip text for the vitae of a record: the named list.
    QString VitaeToolTip(const LogRecord& line) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString lineTitle(const LogRecord& line) const;
    QString targetsNote() const;

    QPointer<ZebaOutliner> m_log;
    Reporter& m_reporter;
    NutrientsView* m_view = nullptr;
    std::vector<VitaeCode> m_codes;
    std::optional<ReferenceIntakes> m_intakes;
    bool m_skippedTold = false;
    bool m_refreshPending = false;
};
