#pragma once

#include "trends/trend_source.h"
#include "trends/trends_picture.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCalendarEdit;
class ZebaOutliner;

// The two charts and the summary, painted from the window's picture. A pointer over a day
// shows its values; a click on a day with entries asks for it to be selected in the log.
class TrendsChartView : public QWidget {
    Q_OBJECT
public:
    explicit TrendsChartView(QWidget* parent);

    void SetPicture(const TrendsPicture* picture);
    const TrendsLayout& Layout() const { return m_layout; }
    // The day under a point of the view, in either chart; none outside them.
    std::optional<int32_t> DateAt(QPointF point) const;
    // The middle of a day's slot in the energy chart, a little above its base.
    QPointF PointOfDate(int32_t date) const;

    QSize sizeHint() const override { return {900, 560}; }

signals:
    void dayClicked(int32_t date);
    void hoverText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void relayout();
    QRectF area() const;

    const TrendsPicture* m_picture = nullptr;
    TrendsLayout m_layout;
};

// The trends window: the open log's days over a range against their targets. It is not
// modal; it follows the log (every committed change, another log) and is told when the
// profile changed.
class TrendsWindow : public QWidget {
    Q_OBJECT
public:
    TrendsWindow(ZebaOutliner* log, QWidget* owner);
    ~TrendsWindow() override;

    // Takes the log's selected day as the end of the range, shows the window and brings it up.
    void Open();
    // Reads the log again and redraws.
    void Refresh();
    void ProfileChanged();

    void SetRange(TrendRange range);
    void SetDates(int32_t dateA, int32_t dateB);
    // An index into Measures().
    void SetMeasure(int index);
    void SetStacked(bool stacked);

    const std::vector<Measure>& Measures() const { return m_measures; }
    const TrendsPicture& Picture() const { return m_picture; }
    const TrendsRequest& Request() const { return m_request; }
    TrendsChartView* Chart() const { return m_chart; }
    QComboBox* RangeBox() const { return m_range; }
    QComboBox* MeasureBox() const { return m_measure; }
    QCheckBox* MealsBox() const { return m_meals; }
    QLabel* HoverLabel() const { return m_hover; }
    // Times the log was read: a burst of changes is one read.
    int Reads() const { return m_reads; }

    // The charts as a PNG picture of the window's size, or as a PDF page; a failure is
    // reported by message box and gives false.
    bool ExportPng(const QString& fileName);
    bool ExportPdf(const QString& fileName);

signals:
    // The window was hidden (closed): its place can be stored.
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRefresh();
    void selectDay(int32_t date);
    void exportAs(bool pdf);
    void showDates();

    QPointer<ZebaOutliner> m_log;
    std::vector<Measure> m_measures;
    TrendsRequest m_request;
    TrendsPicture m_picture;
    TrendsChartView* m_chart = nullptr;
    QComboBox* m_range = nullptr;
    TCalendarEdit* m_from = nullptr;
    TCalendarEdit* m_to = nullptr;
    QComboBox* m_measure = nullptr;
    QCheckBox* m_meals = nullptr;
    QLabel* m_hover = nullptr;
    bool m_pending = false;
    bool m_settingDates = false;
    int m_reads = 0;
};

// The daily targets of vitae codes for the RDA profile, from the reference intakes file
// FDRI.LST; none without the file, and the code charts then draw no target line.
CodeTargets LoadCodeTargets();
