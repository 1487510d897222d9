/*
 * Checks OutlineModel without a window: how a tree of nodes becomes a flat list of visible rows,
 * and how that list, the selection and the top row react to changes. Adding a node or setting its
 * expanded flag changes only the tree; the rows follow through calls such as Layout, Expand,
 * Collapse and ShowNewNode. Expected rows are either written out or computed by a separate
 * recursive walk over the tree, so a partial update can be compared with a full rebuild. Most
 * tests start from one small diary built by the fixture.
 */
#include "controls/outline/core/outline_model.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A node that knows its name, so rows can be compared as text.
class NamedNode : public TNode {
public:
    explicit NamedNode(std::string nodeName) : name(std::move(nodeName)) {}
    std::string name;
};

std::string nameOf(const TNode* node) {
    // The cast is valid for nodes made by these tests, but not for the model's own root, which is
    // no NamedNode. A null node becomes text, so a lost selection shows as a failed comparison
    // instead of a crash.
    return node ? static_cast<const NamedNode*>(node)->name : "<none>";
}

// Rows as "depth:name" strings.
std::vector<std::string> rowsOf(const OutlineModel& model) {
    std::vector<std::string> out;
    for (int i = 0; i < model.RowCount(); ++i) {
        const TNode* node = model.NodeOfRow(i);
        // Uses the depth stored in the node, while the expected rows count depth during the walk,
        // so comparing the two also checks the stored depth.
        out.push_back(std::to_string(node->depth) + ":" + nameOf(node));
    }
    return out;
}

// The rows the tree should show: reversed siblings, each followed by its expanded subtree.
void expectedWalk(const TNode& node, int depth, std::vector<std::string>& out) {
    // A leaf may have no list at all; a folder without children has an empty one and simply adds
    // nothing.
    if (!node.children)
        return;
    for (auto it = node.children->rbegin(); it != node.children->rend(); ++it) {
        out.push_back(std::to_string(depth) + ":" + nameOf(it->get()));
        // Goes by the flag alone and never looks at the model's rows, which keeps the expectation
        // independent of the code under test.
        if ((*it)->expanded)
            expectedWalk(**it, depth + 1, out);
    }
}

std::vector<std::string> expectedRows(const OutlineModel& model) {
    std::vector<std::string> out;
    // The root itself has no row; its children are at depth 0.
    expectedWalk(model.Root(), 0, out);
    return out;
}

int rowOf(const OutlineModel& model, const std::string& name) {
    for (int i = 0; i < model.RowCount(); ++i) {
        if (nameOf(model.NodeOfRow(i)) == name)
            return i;
    }
    // Also the result for a node that exists but is hidden in a collapsed folder, so expand the
    // parent before looking up a child's row.
    return -1;
}

class OutlineModelTest : public ::testing::Test {
protected:
    TNode* branch(TNode* parent, const std::string& name, int index = 0) {
        // A null parent means the root.
        return model.AddBranch(parent, std::make_unique<NamedNode>(name), nullptr, index);
    }
    TNode* leaf(TNode* parent, const std::string& name, int index = 0) {
        return model.AddLeaf(parent, std::make_unique<NamedNode>(name), nullptr, index);
    }

    // Days A, B, C each added at index 0, as the log loader does (so they show oldest first);
    // B holds headings H1, H2, and H2 holds entries E1, E2; A holds one entry.
    void buildDiary() {
        // Inserting at index 0 gives the list C, B, A and so the rows A, B, C. In the same way B's
        // list is H2, H1 and H2's list is E2, E1.
        a = branch(nullptr, "A");
        b = branch(nullptr, "B");
        c = branch(nullptr, "C");
        leaf(a, "a1");
        h1 = branch(b, "H1");
        h2 = branch(b, "H2");
        leaf(h2, "E1");
        leaf(h2, "E2");
        // Every folder is still collapsed, so this makes exactly three rows.
        model.Layout();
    }

    OutlineModel model;
    // Plain pointers to nodes the model owns, set by buildDiary. A test that detaches a node takes
    // over its ownership.
    TNode* a = nullptr;
    TNode* b = nullptr;
    TNode* c = nullptr;
    TNode* h1 = nullptr;
    TNode* h2 = nullptr;
};

TEST_F(OutlineModelTest, SiblingsShowInReverseListOrder) {
    // An index past the end is clamped, so each node is appended: the list is A, B, C and the rows
    // run backwards from it.
    leaf(nullptr, "A", 99);
    leaf(nullptr, "B", 99);
    leaf(nullptr, "C", 99);
    model.Layout();
    EXPECT_EQ(rowsOf(model), (std::vector<std::string>{"0:C", "0:B", "0:A"}));
}

TEST_F(OutlineModelTest, ExpandShowsChildrenReversedOneLevelDeeper) {
    TNode* p = branch(nullptr, "P");
    leaf(p, "X", 0);
    leaf(p, "Y", 1);
    model.Layout();
    model.Expand(0);
    EXPECT_EQ(rowsOf(model), (std::vector<std::string>{"0:P", "1:Y", "1:X"}));
    EXPECT_EQ(p->expanded, 1);
}

TEST_F(OutlineModelTest, ExpandingAnExpandedNodeAddsNoRows) {
    buildDiary();
    model.Expand(rowOf(model, "B"));
    // A second expand must do nothing; otherwise H1 and H2 would get their rows twice.
    model.Expand(rowOf(model, "B"));
    EXPECT_EQ(rowsOf(model), expectedRows(model));
}

TEST_F(OutlineModelTest, ExpandKeepsNestedExpandedChildrenOpen) {
    buildDiary();
    // Set directly while H2 has no row, so it takes effect only when B is expanded and the walk
    // reaches H2.
    h2->expanded = 1;
    model.Expand(rowOf(model, "B"));
    EXPECT_EQ(rowsOf(model),
              (std::vector<std::string>{"0:A", "0:B", "1:H1", "1:H2", "2:E1", "2:E2", "0:C"}));
}

TEST_F(OutlineModelTest, CollapseRemovesNestedRowsAndClearsTheirFlags) {
    buildDiary();
    model.Expand(rowOf(model, "B"));
    model.Expand(rowOf(model, "H2"));
    // Row 0 lies above the removed rows, so the selection has to survive the collapse.
    model.SetSelIndex(rowOf(model, "A"));
    model.Collapse(rowOf(model, "B"));
    EXPECT_EQ(rowsOf(model), (std::vector<std::string>{"0:A", "0:B", "0:C"}));
    EXPECT_EQ(b->expanded, 0);
    EXPECT_EQ(h2->expanded, 0);
    EXPECT_EQ(nameOf(model.SelectedNode()), "A");
    // As H2's flag was cleared along with its rows, reopening B shows the headings but not E1 and
    // E2.
    model.Expand(rowOf(model, "B"));
    EXPECT_EQ(rowsOf(model), (std::vector<std::string>{"0:A", "0:B", "1:H1", "1:H2", "0:C"}));
}

TEST_F(OutlineModelTest, CollapsingTheRowOfTheSelectionClearsIt) {
    buildDiary();
    model.Expand(rowOf(model, "B"));
    model.SetSelIndex(rowOf(model, "H1"));
    model.Collapse(rowOf(model, "B"));
    // The selection is dropped, not moved up to the collapsed folder.
    EXPECT_EQ(model.SelIndex(), -1);
}

TEST_F(OutlineModelTest, RowsFollowTheWalkThroughAnySequenceOfChanges) {
    buildDiary();
    // The order matters, because each name must have a row when its step runs: H2 is shown only
    // once B is open. Starting from 3 rows, the counts are 4, 6, 8, 4, 6, 6, 5 and 5; opening H1
    // adds none because it is empty.
    const std::vector<std::string> steps = {"+A", "+B", "+H2", "-B", "+B", "+H1", "-A", "L"};
    for (const auto& step : steps) {
        if (step == "L")
            model.Layout();
        else if (step[0] == '+')
            model.Expand(rowOf(model, step.substr(1)));
        else
            model.Collapse(rowOf(model, step.substr(1)));
        EXPECT_EQ(rowsOf(model), expectedRows(model)) << "after " << step;
    }
}

TEST_F(OutlineModelTest, LayoutKeepsExpandedFlagsAndTopRowAndClearsSelection) {
    buildDiary();
    model.Expand(rowOf(model, "B"));
    // The rows are A, B, H1, H2, C, so the top row is H1. The rebuild keeps that position but
    // resets the selection.
    model.SetTopIndex(2);
    model.SetSelIndex(1);
    model.Layout();
    EXPECT_EQ(rowsOf(model), expectedRows(model));
    EXPECT_EQ(model.RowCount(), 5);
    EXPECT_EQ(model.TopIndex(), 2);
    EXPECT_EQ(model.SelIndex(), -1);
}

TEST_F(OutlineModelTest, InsertRowsCountsOnlyTheListItself) {
    buildDiary();
    h2->expanded = 1;
    b->expanded = 1;
    model.ClearRows();
    // The result is the third argument plus the length of the given list: 0 + 2 for H1 and H2
    // here, and 3 + 0 for the null list below. E1 and E2 do get rows, hence the 4, but are not
    // counted.
    EXPECT_EQ(model.InsertRows(b->children.get(), 1, 0), 2);
    EXPECT_EQ(model.RowCount(), 4);
    EXPECT_EQ(model.InsertRows(nullptr, 0, 3), 3);
}

TEST_F(OutlineModelTest, AddBranchGivesAFreshEmptyListAndClampsTheIndex) {
    auto node = std::make_unique<NamedNode>("N");
    node->children = std::make_unique<TNode::List>();
    node->children->push_back(std::make_unique<NamedNode>("old"));
    TNode* first = leaf(nullptr, "first");
    // The node arrives with a child of its own, and AddBranch replaces that list with an empty
    // one. The index -5 is clamped to 0, which pushes the first node to index 1.
    TNode* n = model.AddBranch(nullptr, std::move(node), nullptr, -5);
    ASSERT_TRUE(n->children);
    EXPECT_TRUE(n->children->empty());
    EXPECT_EQ(n->IndexInParent(), 0);
    EXPECT_EQ(first->IndexInParent(), 1);
    EXPECT_EQ(n->parent, &model.Root());
    // Adding under a node that was itself added as a leaf works and gives it children.
    TNode* l = leaf(first, "child");
    EXPECT_TRUE(first->HasChildren());
    EXPECT_FALSE(l->HasChildren());
}

TEST_F(OutlineModelTest, DetachingTheLastChildClearsTheParentsExpandedFlag) {
    buildDiary();
    model.Expand(rowOf(model, "A"));
    const int row = rowOf(model, "a1");
    // Ownership passes to the caller while the row still points at the node, so the node must stay
    // alive until DeleteRow has removed the row.
    std::unique_ptr<TNode> detached = model.DetachNodeOfRow(row);
    ASSERT_TRUE(detached);
    EXPECT_EQ(nameOf(detached.get()), "a1");
    EXPECT_EQ(a->expanded, 0);
    EXPECT_TRUE(a->children->empty());
    // The row stays for the caller to delete.
    EXPECT_EQ(model.NodeOfRow(row), detached.get());
    // DeleteRow returns the number of rows left: A, a1, B, C less one is 3.
    EXPECT_EQ(model.DeleteRow(row), 3);
}

TEST_F(OutlineModelTest, DetachingOneOfSeveralChildrenKeepsTheParentOpen) {
    buildDiary();
    model.Expand(rowOf(model, "B"));
    auto detached = model.DetachNodeOfRow(rowOf(model, "H1"));
    ASSERT_TRUE(detached);
    EXPECT_EQ(b->expanded, 1);
    EXPECT_EQ(b->children->size(), 1u);
    EXPECT_FALSE(model.DetachNodeOfRow(-1));
    // RowCount() is one past the last row, so both ends of the valid range are tried, and each
    // yields an empty pointer.
    EXPECT_FALSE(model.DetachNodeOfRow(model.RowCount()));
}

TEST_F(OutlineModelTest, RowOperationsKeepTheSelectionOnItsNode) {
    buildDiary();
    EXPECT_EQ(model.NodeOfRow(-1), nullptr);
    EXPECT_EQ(model.NodeOfRow(3), nullptr);
    EXPECT_TRUE(model.SetSelIndex(1));
    // InsertRow returns the new row's index and changes only the rows, so the same node may stand
    // in several. The selected index moves from 1 to 2 to stay on B.
    EXPECT_EQ(model.InsertRow(a, 0), 0);
    EXPECT_EQ(nameOf(model.SelectedNode()), "B");
    EXPECT_EQ(model.InsertRow(a, 99), -1);
    // An index of -1 appends, after the four rows already there, while 99 is refused with -1.
    EXPECT_EQ(model.InsertRow(a, -1), 4);
    EXPECT_EQ(model.DeleteRow(0), 4);
    EXPECT_EQ(nameOf(model.SelectedNode()), "B");
    // Removes the selected row itself, so nothing is selected afterwards.
    EXPECT_EQ(model.DeleteRow(1), 3);
    EXPECT_EQ(model.SelIndex(), -1);
    EXPECT_EQ(model.DeleteRow(7), -1);
    // Three rows are left, so 2 is the highest index that can be selected.
    EXPECT_FALSE(model.SetSelIndex(3));
}

TEST_F(OutlineModelTest, FirstInParentTellsTheLastSiblingShown) {
    buildDiary();
    // The first in the list is the last shown, so C and H2 qualify. The root has no parent and
    // gives false.
    EXPECT_TRUE(c->IsFirstInParent());
    EXPECT_FALSE(a->IsFirstInParent());
    EXPECT_TRUE(h2->IsFirstInParent());
    EXPECT_FALSE(h1->IsFirstInParent());
    EXPECT_FALSE(model.Root().IsFirstInParent());
}

} // namespace

namespace {

// Where a new node goes (parent, list index, leaf or folder) and which folders are open; the
// row passed is the one a rebuild gives it, or one off it.
struct NewNodeCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    const char* parent; // "" for the root
    int index;
    bool folder;
    int rowOff; // 0: the rebuild's row; else that many rows off it, which is refused
};

class ShowNewNodeTest : public OutlineModelTest, public testing::WithParamInterface<NewNodeCase> {
protected:
    TNode* named(const std::string& name) {
        // Null stands for the root in the add helpers. A name that matches none of the five
        // folders also ends up as null, so a mistyped parent would mean the root.
        if (name.empty())
            return nullptr;
        for (TNode* node : {a, b, c, h1, h2})
            if (nameOf(node) == name)
                return node;
        return nullptr;
    }
};

TEST_P(ShowNewNodeTest, GivesTheRowsOfARebuildOrChangesNothing) {
    const NewNodeCase& param = GetParam();
    buildDiary();
    b->expanded = 1;
    h2->expanded = 1;
    a->expanded = 1;
    // Now eight rows: A, a1, B, H1, H2, E1, E2, C. C is selected at the bottom, so most insertions
    // have to shift the selection.
    model.Layout();
    ASSERT_TRUE(model.SetSelIndex(rowOf(model, "C")));
    TNode* parent = named(param.parent);
    TNode* added = param.folder ? branch(parent, "N", param.index) : leaf(parent, "N", param.index);
    // The row a rebuild gives it, found on a copy of the rows with the node in.
    const std::vector<std::string> before = rowsOf(model);
    std::vector<std::string> expected = expectedRows(model);
    // For a new entry at index 0 of H2 the walk gives A, a1, B, H1, H2, E1, E2, N, C, so the row
    // is 7 and C moves to 8.
    const int row = int(std::find_if(expected.begin(), expected.end(),
                                     [](const std::string& r) { return r.ends_with(":N"); }) -
                        expected.begin());
    ASSERT_LT(row, int(expected.size()));
    if (param.rowOff != 0) {
        EXPECT_FALSE(model.ShowNewNode(added, row + param.rowOff));
        // A refusal must leave the rows exactly as they were.
        EXPECT_EQ(rowsOf(model), before);
        return;
    }
    ASSERT_TRUE(model.ShowNewNode(added, row));
    EXPECT_EQ(rowsOf(model), expected);
    EXPECT_EQ(nameOf(model.SelectedNode()), "C");
}

// The cases cover both ends and the places after open folders. The newest day goes to row 8, right
// behind the last row, and the oldest to row 0. A heading after the open H2 must come behind E1
// and E2, at row 7, not directly under H2. The last two are off by one in each direction.
INSTANTIATE_TEST_SUITE_P(Places, ShowNewNodeTest,
                         testing::Values(NewNodeCase{"newest_day", "", 0, true, 0},
                                         NewNodeCase{"oldest_day", "", 3, true, 0},
                                         NewNodeCase{"day_between", "", 1, true, 0},
                                         NewNodeCase{"day_after_an_open_day", "", 2, true, 0},
                                         NewNodeCase{"newest_entry", "H2", 0, false, 0},
                                         NewNodeCase{"oldest_entry", "H2", 2, false, 0},
                                         NewNodeCase{"heading_after_an_open_one", "B", 0, true, 0},
                                         NewNodeCase{"heading_first", "B", 2, true, 0},
                                         NewNodeCase{"entry_of_a_day", "A", 0, false, 0},
                                         NewNodeCase{"one_row_early", "H2", 0, false, -1},
                                         NewNodeCase{"one_row_late", "", 1, true, 1}),
                         [](const testing::TestParamInfo<NewNodeCase>& place) {
                             return std::string(place.param.name);
                         });

TEST_F(OutlineModelTest, ANewNodeUnderAFolderNotShownIsRefused) {
    buildDiary();
    // H2 is collapsed: its entries have no rows.
    TNode* added = leaf(h2, "N");
    const std::vector<std::string> before = rowsOf(model);
    // Includes RowCount() itself, the position for appending, since no position is right for a
    // node whose parent is closed.
    for (int row = 0; row <= model.RowCount(); ++row)
        EXPECT_FALSE(model.ShowNewNode(added, row)) << row;
    EXPECT_EQ(rowsOf(model), before);
}

// Folders that get their children only when shown, as the log reads a day's lines.
TEST_F(OutlineModelTest, TheFillerIsToldOfEveryFolderBeforeItsChildrenAreShown) {
    buildDiary();
    std::vector<std::string> told;
    // Set after buildDiary, so that its Layout doesn't add to the list of folders told.
    model.SetFiller([&](TNode& folder) {
        told.push_back(nameOf(&folder));
        // The check for an empty list matters because C is told of again by the later rebuild,
        // which would otherwise add a second c1.
        if (&folder == c && c->children->empty())
            leaf(c, "c1");
    });
    // Expand fills before it shows: C's new entry has its row at once.
    model.Expand(rowOf(model, "C"));
    EXPECT_EQ(told, std::vector<std::string>{"C"});
    EXPECT_EQ(rowsOf(model), expectedRows(model));
    EXPECT_NE(rowOf(model, "c1"), -1);
    // A rebuild tells of every expanded folder it shows, and only those.
    told.clear();
    b->expanded = 1;
    model.Layout();
    // Sorted so that the test doesn't depend on the order in which a rebuild visits the folders. A
    // is collapsed, and so are H1 and H2, hence their absence.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(rowsOf(model), expectedRows(model));
}

TEST_F(OutlineModelTest, AFillerThatAddsToTheRootLaysOutAgainAndKeepsTheSelection) {
    buildDiary();
    model.SetFiller([&](TNode& folder) {
        // Adds a sibling of the folder being expanded, outside its own subtree, so inserting rows
        // for B's children alone would miss it.
        if (&folder == b && folder.children->size() == 2)
            branch(nullptr, "B2", 1); // between B and C
    });
    ASSERT_TRUE(model.SetSelIndex(rowOf(model, "C")));
    model.Expand(rowOf(model, "B"));
    EXPECT_TRUE(b->expanded);
    EXPECT_EQ(rowsOf(model), expectedRows(model));
    EXPECT_NE(rowOf(model, "B2"), -1);
    // C is pushed down by the new rows, and a plain Layout would have cleared the selection, so it
    // has to be restored by node.
    EXPECT_EQ(nameOf(model.SelectedNode()), "C");
}

} // namespace
