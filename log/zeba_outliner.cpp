/*
 * Shows the log as an outline and turns keys, mouse, menu and dialogs into calls on the log book
 * and its editor. The book works on the rows through the nested Tree, which forwards to the base
 * control, and reports back through two services set in the constructor, one for commits and one
 * for the log's name; both end in logChanged. A commit by another process arrives through the file
 * watch and leads to a reread. The three mouse handlers share one drag state: a key, a start point
 * and a flag.
 */
#include "log/zeba_outliner.h"

#include "base/text_fields.h"
#include "log/f_new_i_dlg.h"
#include "log/log_dates.h"
#include "log/zeba_splash.h"
#include "platform/control_id.h"
#include "platform/main_window.h"
#include "platform/modal_dialog.h"
#include "platform/registered_messages.h"
#include "resources/resource_images.h"
#include "resources/zeba_ids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

// The cast relies on rows entering through Tree, whose AddBranch and AddLeaf accept nothing but
// TZebaNode. With no book set, the text stored in the node is drawn.
QString TZebaView::RowText(const TNode& node) const {
    const auto& line = static_cast<const TZebaNode&>(node);
    return QString::fromStdString(m_book ? m_book->RowText(line) : line.text);
}

// The outline control as the log's actions see it.
class ZebaOutliner::Tree : public LogOutline {
public:
    explicit Tree(ZebaOutliner& window) : m_w(window) {}

    TNode& Root() override { return m_w.Root(); }
    // Rows are tied to m_view, which stays null until the constructor has added the view, so no
    // row may be added before then. The cast back holds as long as the base returns the node it
    // was given.
    TZebaNode* AddBranch(TNode* parent, std::unique_ptr<TZebaNode> node, int index) override {
        return static_cast<TZebaNode*>(
            m_w.TOutTree::AddBranch(parent, std::move(node), m_w.m_view, index));
    }
    TZebaNode* AddLeaf(TNode* parent, std::unique_ptr<TZebaNode> node, int index) override {
        return static_cast<TZebaNode*>(
            m_w.TOutTree::AddLeaf(parent, std::move(node), m_w.m_view, index));
    }
    void Layout() override { m_w.Layout(); }
    void SetFiller(OutlineModel::Filler filler) override { m_w.SetFiller(std::move(filler)); }
    bool ShowNewNode(TNode* node, int row) override { return m_w.ShowNewNode(node, row); }
    void Expand(int row) override { m_w.Expand(row); }
    void Collapse(int row) override { m_w.Collapse(row); }
    TNode* NodeOfRow(int row) const override { return m_w.NodeOfRow(row); }
    std::unique_ptr<TNode> DetachNodeOfRow(int row) override { return m_w.DetachNodeOfRow(row); }
    int DeleteRow(int row) override { return m_w.DeleteRow(row); }
    int RowCount() const override { return m_w.GetCount(); }
    int SelIndex() const override { return m_w.GetSelIndex(); }
    bool SetSelIndex(int row) override { return m_w.SetSelIndex(row); }
    // The rows go first, because they show the nodes that the second step destroys.
    void Clear() override {
        m_w.ClearRows();
        m_w.Root().children->clear();
    }
    void Repaint() override { m_w.viewport()->update(); }

private:
    ZebaOutliner& m_w;
};

// The book keeps working through *m_tree and m_reporter, so both must stay declared before m_book
// in the class: members are initialised in the order of declaration, not in the order written
// here.
ZebaOutliner::ZebaOutliner(QWidget* parent)
    : TOutTree(parent), m_tree(std::make_unique<Tree>(*this)), m_book(*m_tree, m_reporter) {
    SetControlId(this, zeba::id::IDC_OUTLINER);
    // The view is made here rather than at set-up, so that a log opened before the window is
    // first shown has its rows drawn.
    auto view = std::make_unique<TZebaView>();
    view->SetBitmap(TNodeView::ExpandedBitmap, LoadBitmapResource(QStringLiteral("OLOPEN")));
    view->SetBitmap(TNodeView::CollapsedBitmap, LoadBitmapResource(QStringLiteral("OLCLOSE")));
    view->SetBitmap(TNodeView::LeafBitmap, LoadBitmapResource(QStringLiteral("OLNODE")));
    view->SetBook(&m_book);
    // Ownership of the view moves to the control; m_view is a borrowed pointer for adding rows.
    m_view = static_cast<TZebaView*>(AddView(std::move(view)));
    connect(this, &TOutTree::selectionChanged, this, [this](int) {
        const TZebaNode* node = SelectedZebaNode();
        if (node && m_services.showDate)
            m_services.showDate(DateOfStamp(node->FDateTime, m_reporter));
    });
    // The watch is told of our own commit before anyone else hears of it, so that it is not taken
    // for the work of another copy and answered with a reread.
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

// Returning early leaves the change unacknowledged, which is what lets a later look find it again.
// Known is therefore called after the checks, once the reread is really going to happen.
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

// When the book can't reload, nothing is announced and the caller gets false. Otherwise the date
// edit is set here directly, since the reread may bring a different record under the same
// selection without a selection signal.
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

// After this body the members go in reverse order of declaration: the watch, whose callback uses
// this window, before the editor, the book and the tree.
ZebaOutliner::~ZebaOutliner() {
    // Rows and nodes refer to the view; they go before the control's views do.
    m_tree->Clear();
    m_book.CloseLog();
}

void ZebaOutliner::SetServices(LogServices services) {
    m_services = std::move(services);
}

// A negative row means that no row shows the key. The signal is emitted here so that the date edit
// follows through the handler connected in the constructor.
bool ZebaOutliner::SelectTimestamp(int64_t stamp) {
    const int row = RowOfTimestamp(stamp);
    if (row < 0 || !SetSelIndex(row))
        return false;
    emit selectionChanged(row);
    return true;
}

void ZebaOutliner::SetupWindow() {
    TOutTree::SetupWindow();
    // The splash deletes itself when it closes, so m_splash is a QPointer that then turns null
    // instead of dangling.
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

// Delete is passed on to the base class after the line is deleted. Return on a line without
// children sends the Change Quantity command and ends there; on a line with children the base
// class gets the key.
void ZebaOutliner::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete)
        m_book.DeleteSelected();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        const TZebaNode* selected = SelectedZebaNode();
        if (selected && !selected->HasChildren()) {
            SendCommandToMainWindow(zeba::id::CM_CHANGE_QUANTITY);
            return;
        }
    }
    TOutTree::keyPressEvent(event);
}

void ZebaOutliner::DoubleClick() {
    const TZebaNode* selected = SelectedZebaNode();
    if (selected && !selected->HasChildren()) {
        SendCommandToMainWindow(zeba::id::CM_CHANGE_QUANTITY);
        return;
    }
    TOutTree::DoubleClick();
}

void ZebaOutliner::contextMenuEvent(QContextMenuEvent* event) {
    // The line under the pointer is selected before the menu is built, because the commands carry
    // no row and the enabled states below are taken from the selection. A click beside the rows
    // keeps the old selection.
    const int row = RowAt(viewport()->mapFromGlobal(event->globalPos()));
    if (row >= 0 && row != GetSelIndex() && SetSelIndex(row))
        emit selectionChanged(row);
    const TZebaNode* selected = SelectedZebaNode();
    QMenu menu(this);
    auto add = [&](const QString& text, int command, bool enabled) {
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [command] { SendCommandToMainWindow(command); });
    };
    const bool folder = selected && selected->HasChildren();
    add(QStringLiteral("&Copy to Date…"), zeba::id::CM_COPY_TO_DATE, folder);
    add(QStringLiteral("Save as &Food…"), zeba::id::CM_SAVE_AS_FOOD, selected != nullptr);
    add(QStringLiteral("C&hange Quantity…"), zeba::id::CM_CHANGE_QUANTITY, selected && !folder);
    menu.addSeparator();
    add(QStringLiteral("&Undo"), zeba::id::CM_UNDO, m_editor.CanUndo());
    menu.exec(event->globalPos());
}

void ZebaOutliner::mousePressEvent(QMouseEvent* event) {
    m_dragKey = 0;
    m_dragging = false;
    const int row = RowAt(event->position().toPoint());
    const auto* node = static_cast<const TZebaNode*>(NodeOfRow(row));
    // Lines directly under the root are the days, which can't be dragged. The key is kept rather
    // than the node, so a reread during the drag leaves no dangling pointer.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && node &&
        node->parent != &Root()) {
        m_dragKey = node->FDateTime;
        m_dragStart = event->position().toPoint();
    }
    TOutTree::mousePressEvent(event);
}

void ZebaOutliner::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragKey == 0) {
        TOutTree::mouseMoveEvent(event);
        return;
    }
    // Small movements don't count as a drag. With a start distance of 10, a move of 6 across and 4
    // down starts one, and 6 across and 3 down does not.
    if (!m_dragging && (event->position().toPoint() - m_dragStart).manhattanLength() >=
                           QApplication::startDragDistance()) {
        m_dragging = true;
        viewport()->setCursor(Qt::DragCopyCursor);
    }
    event->accept();
}

void ZebaOutliner::mouseReleaseEvent(QMouseEvent* event) {
    const int64_t source = m_dragKey;
    // Ctrl must still be held on release; letting go of it first abandons the copy. The shared
    // state and the cursor are reset before the copy runs, so a copy that fails leaves no drag
    // under way.
    const bool dropped = m_dragging && (event->modifiers() & Qt::ControlModifier);
    m_dragKey = 0;
    if (m_dragging) {
        m_dragging = false;
        viewport()->unsetCursor();
    }
    const auto* target =
        static_cast<const TZebaNode*>(NodeOfRow(RowAt(event->position().toPoint())));
    if (dropped && target)
        m_editor.CopyOnto(source, target->FDateTime);
    TOutTree::mouseReleaseEvent(event);
}

bool ZebaOutliner::OpenLog(const std::string& name) {
    return m_book.OpenLog(name);
}

bool ZebaOutliner::CreateLog(const std::string& name) {
    return m_book.CreateLog(name);
}

void ZebaOutliner::CloseLog() {
    // The watch is turned away from the file before the book closes it, so the closing can't be
    // reported as a foreign change.
    m_watch.Watch(std::string());
    m_book.CloseLog();
    emit logChanged();
}

void ZebaOutliner::AddDay(TCalDate date) {
    m_book.AddDay(date);
}

// The editor decides whether the selection has a quantity; without one no dialog appears. An empty
// foodNamed gives a blank food, and the dialog starts from the entry's present grams.
void ZebaOutliner::ChangeQuantity(const std::function<IngRec(const std::string& name)>& foodNamed) {
    const std::optional<LogRecord> entry = m_editor.QuantityEntry();
    if (!entry)
        return;
    IngRec shown = foodNamed ? foodNamed(std::string(FieldText(entry->name))) : IngRec{};
    // The name is the entry's, whatever became of the food.
    CopyToField(shown.name, FieldText(entry->name));
    FNewIDlg dialog(this, shown);
    dialog.ForChangeOfQuantity(entry->grams);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    m_editor.ChangeQuantity(dialog.Choice().grams);
    viewport()->update();
}

void ZebaOutliner::AddEntry(const IngRec& ingredient) {
    // Asked before the dialog, so that the user isn't made to fill in a choice that could not be
    // added.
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
