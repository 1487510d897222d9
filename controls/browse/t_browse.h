#pragma once

#include "controls/browse/core/browse_rows.h"
#include "controls/browse/core/t_browse_data.h"
#include "controls/browse/core/t_header.h"
#include "controls/browse/t_browse_list.h"

#include <QFont>
#include <QFrame>
#include <QLine>
#include <QString>
#include <vector>

enum class TransferDirection { Get, Set };

// A grid: a strip of column headers over a list of rows of text cells. The owner defines the
// columns (id, title, width in characters, visible), adds rows and reads and writes cells by
// column id and row index. Column edges in the header can be dragged to resize, the header
// scrolls horizontally with the rows, and the owner hears of selection changes (code 1) and
// double-clicks (code 2) through notify, as from a list, and of right-button presses on the
// header as presses on itself. The row list tells the grid what to draw and what the user did
// through its signals.
class TBrowse : public QFrame {
    Q_OBJECT
public:
    static constexpr unsigned MultipleSelection = 0x0040;
    static constexpr unsigned ExtendedSelection = 0x0080;
    static constexpr int SelChange = 1;
    static constexpr int DoubleClick = 2;

    // A child control at a given place, with a border, taking part in tab order.
    TBrowse(QWidget* parent, int id, int x, int y, int width, int height, unsigned style = 0);
    // A control placed by its parent (as in a dialog): no border of its own.
    TBrowse(QWidget* parent, int id, unsigned style = 0);
    ~TBrowse() override;

    int Id() const { return m_id; }
    // Style bits 0x0040 (multiple) and 0x0080 (extended selection) for the row list; take
    // effect at set-up.
    void SetStyleBits(unsigned style) { m_style = style; }
    unsigned StyleBits() const { return m_style; }

    // Runs SetupWindow once; the first show does it for a grid nobody created explicitly.
    void Create();
    bool IsSetUp() const { return m_setUp; }

    // Columns. An unknown id returns 0 and changes nothing.
    virtual void AddColumn(int id, const QString& title, int widthInChars, bool visible);
    int SetColumnWidth(int id, int widthInChars);
    int SetColumnVisible(int id, bool visible);
    int SetColumnColor(int id, quint32 colour);
    int SetColumnFormat(int id, quint16 flags);
    int GetColumnColor(int id, quint32& colour) const;
    int IsColumnVisible(int id) const;
    void SetHeaderHeight(int pixels);
    // A column width in pixels that shows `chars` characters of the cell font.
    int CellTextWidth(int chars) const;
    int SetColumnPixelWidth(int id, int pixels);
    // Every column's width in pixels, as a drag leaves it (-4 up), in the order the columns were
    // added, hidden ones too. Setting takes as many as given, from the first column, each
    // brought into the range a drag can give.
    std::vector<int> ColumnWidths() const;
    void SetColumnWidths(const std::vector<int>& pixels);

    // Rows and cells. Row -1 means the last row for SetCellText and UpdateCellText only.
    virtual int AddRow();
    virtual void ClearRows();
    virtual void DeleteRow(int row);
    virtual int GetRowCount() const;
    virtual int UpdateCellText(int id, const QString& text, int row);
    virtual int SetCellText(int id, const QString& text, int row);
    int GetCellText(int id, QString& text, int row) const;

    // Selection and position, as the row list has them.
    int GetSelIndex() const;
    virtual int SetSelIndex(int row);
    bool GetSel(int row) const;
    int SetSel(int row, bool selected);
    int GetSelCount() const;
    int GetSelIndexes(std::vector<int>& indexes, int maximum) const;
    int GetTopIndex() const;
    int SetTopIndex(int row);

    // Copies every row and the selection into `data` (Get) or replaces the rows and selection
    // with it (Set). Returns the size of the record.
    virtual int Transfer(TBrowseData& data, TransferDirection direction);

    // Recomputes the header rectangles and the row list's horizontal extent.
    virtual void LayoutColumns();
    virtual void DrawHeaderFrame(QPainter& painter, const TRect& rect);
    // The column whose right edge is under a point of the control's client area, or null.
    virtual THeader* HitTestColumnEdge(const QPoint& point);
    virtual void StartResizeLine(const QPoint& point);
    virtual void MoveResizeLine(const QPoint& point);
    virtual void EraseResizeLine();
    // Height of every row: one line of the screen's default font.
    virtual int MeasureItem() const;
    virtual void DrawItem(QPainter& painter, const TBrowseItem& item);

    const std::vector<THeader>& Headers() const { return m_headers; }
    const QFont& CellFont() const { return m_cellFont; }
    const QFont& HeaderFont() const { return m_headerFont; }
    int HeaderHeight() const { return m_headerHeight; }
    int CharUnit() const { return m_charUnit; }
    int Extent() const { return m_extent; }
    int ScrollOffsetValue() const { return m_scrollOffset; }
    const THeader* Grabbed() const { return m_grabbed >= 0 ? &m_headers[m_grabbed] : nullptr; }
    bool IsDragging() const { return m_dragging; }
    TBrowseList* List() const { return m_list; }
    // The header strip in widget coordinates.
    QRect HeaderStripRect() const;

    // Renders the header strip into `painter`, as a paint of the control would.
    void PaintHeader(QPainter& painter);

signals:
    void notify(int code);

protected:
    // Gives the row list its selection style and places it. Owners override it to load their
    // rows after the grid's own set-up (call this first).
    virtual void SetupWindow();

    // The row list's notifications; the default passes them to the owner.
    virtual void ListNotify(int code);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void init();
    void placeList();
    THeader* header(int id);
    const THeader* header(int id) const;
    void forwardToParent(QMouseEvent* event);
    QPoint clientPoint(const QPointF& widgetPoint) const;
    int resolveRow(int row) const;

    int m_id;
    unsigned m_style;
    bool m_setUp = false;
    QFont m_cellFont;
    QFont m_headerFont;
    int m_headerHeight = 0;
    int m_charUnit = 0;
    int m_extent = 0;
    int m_scrollOffset = 0;
    std::vector<THeader> m_headers;
    std::vector<std::int16_t> m_cellIds; // the column ids, as a new row gets them
    TBrowseList* m_list = nullptr;
    int m_grabbed = -1;
    bool m_dragging = false;
    QLine m_lastLine;
};
