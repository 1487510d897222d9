/*
 * Turns the food table into IngRec values and back through one cursor and its single record
 * buffer. ReadAll carries each record from the buffer to the caller's sink. Modify, Insert and
 * Remove take one route: refuse a closed or read-only table, begin a transaction, change one
 * record, commit. Because the buffer is shared, the order of positioning, filling and writing
 * matters in each of them. Their messages go through a DeferringReporter, so no message box holds
 * the transaction open.
 */
#include "ingredients/ingredient_table.h"

#include "db/check_result.h"
#include "db/engine_loader.h"
#include "db/transaction.h"
#include "ingredients/core/ingredient_layout.h"

#include <QFileInfo>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kStoreCaption = "Store Ingredient";
constexpr const char* kLoadCaption = "Load Ingredients";

QString Quoted(const char* name) {
    return QStringLiteral("\"%1\"").arg(QString::fromUtf8(name));
}

// Numbers are compared bit for bit: 0.0 and -0.0 count as different, and a NaN equals a NaN of the
// same bits. Texts are compared up to their terminator, so bytes left behind it don't matter.
bool SameFood(const IngRec& a, const IngRec& b) {
    auto same = [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    };
    return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.category, b.category) == 0 &&
           same(a.fat, b.fat) && same(a.carb, b.carb) && same(a.protein, b.protein) &&
           std::strcmp(a.vitae, b.vitae) == 0 && std::strcmp(a.pqList, b.pqList) == 0 &&
           same(a.pencePerKcal, b.pencePerKcal);
}

void Tell(Reporter& reporter, const QString& text, const char* caption, MsgIcon icon) {
    reporter.Tell(text.toStdString(), caption, icon);
}

} // namespace

// Closing first clears m_readOnly, so a second Open starts from nothing of the first. A table that
// can only be read still gives true; callers that mean to write learn of it from IsReadOnly or
// from the refusal of the store.
bool IngredientTable::Open(hDBIDb database, Reporter& reporter) {
    Close();
    m_table = TableCursor::Open(database, kFileName, reporter);
    if (!m_table)
        return false;
    if (!CheckLayout(reporter)) {
        m_table.Close();
        return false;
    }
    // One failed test out of three is enough: a writable file in a folder that cannot be written
    // is read-only too.
    const QFileInfo file(QString::fromUtf8(m_table.props().tableName));
    // A file marked read-only is kept so even where the user could write it regardless.
    m_readOnly = !file.isWritable() || !(file.permissions() & QFileDevice::WriteOwner) ||
                 !QFileInfo(file.absolutePath()).isWritable();
    if (m_readOnly)
        Tell(reporter,
             QStringLiteral("%1 cannot be written: the foods are shown, but no change to them can "
                            "be stored.")
                 .arg(file.fileName()),
             kLoadCaption, MsgIcon::Warning);
    return true;
}

void IngredientTable::Close() {
    m_table.Close();
    m_readOnly = false;
}

bool IngredientTable::CheckLayout(Reporter& reporter) {
    const DbiCursorProps& props = m_table.props();
    // The count is compared before the descriptors, which keeps the index below inside
    // kIngredientFields. Types and sizes decide; field names are not looked at, and the loop stops
    // at the first difference.
    bool same =
        props.fieldCount == kIngredientFieldCount && props.keyFieldCount == kIngredientKeyFields;
    if (same) {
        const std::vector<DbiFieldDesc>& descs = m_table.fields();
        for (uint16_t i = 0; same && i < props.fieldCount; ++i)
            same = descs[i].type == kIngredientFields[i].type &&
                   descs[i].size == kIngredientFields[i].size;
    }
    if (!same)
        Tell(reporter,
             QStringLiteral("%1 is not an ingredient table: its fields are not those of the food "
                            "list, so no food is shown.")
                 .arg(QFileInfo(QString::fromUtf8(props.tableName)).fileName()),
             kLoadCaption, MsgIcon::Stop);
    return same;
}

// There is no rewind here: the pass goes on from where the cursor stands, so it covers the whole
// table only when run right after Open, as LoadIngredients does. The record handed to sink lives
// for that one call; a sink that wants to keep it must copy it.
void IngredientTable::ReadAll(const std::function<void(const IngRec&)>& sink, Reporter& reporter) {
    if (!m_table)
        return;
    DBIResult result = 0;
    while ((result = zdb::DbiGetNextRecord(m_table.cursor(), dbiNOLOCK, m_table.buffer(),
                                           nullptr)) == 0) {
        IngRec rec;
        if (!BufferRecord(rec, reporter))
            return;
        sink(rec);
    }
    // Reaching the end is also a nonzero result, so it is the one code that is not reported.
    if (result != DBIERR_EOF)
        reporter.Tell(Report{"Error? Not DBIERR_EOF", "Browse SetupWindow Read Loop"});
}

// Clearing rec first keeps values of an earlier record out of fields that are blank in this one.
// The values come from the buffer, so it must hold the wanted record when this is called.
bool IngredientTable::BufferRecord(IngRec& rec, Reporter& reporter) const {
    rec = IngRec{};
    return CheckResult(m_table.GetRecord(rec), "GetField", reporter) == 0;
}

// Fills the buffer only; the table changes when DbiModifyRecord or DbiInsertRecord is given that
// buffer.
bool IngredientTable::PutRecord(const IngRec& rec, Reporter& reporter) {
    return CheckResult(m_table.PutRecord(rec), "PutField", reporter) == 0;
}

// True means refused and already told, so callers just return false. The closed table is tested
// first because Close resets m_readOnly, and the second message needs the properties of an open
// table.
bool IngredientTable::RefuseReadOnly(const IngRec& rec, Reporter& reporter) const {
    if (!m_table) {
        Tell(reporter,
             QStringLiteral("The food list is not open: %1 was not stored.").arg(Quoted(rec.name)),
             kStoreCaption, MsgIcon::Stop);
        return true;
    }
    if (m_readOnly) {
        Tell(reporter,
             QStringLiteral("%1 cannot be written: %2 was not stored.")
                 .arg(QFileInfo(QString::fromUtf8(m_table.props().tableName)).fileName(),
                      Quoted(rec.name)),
             kStoreCaption, MsgIcon::Stop);
        return true;
    }
    return false;
}

IngredientTable::Lookup IngredientTable::ReadFoodNamed(const char* name, uint16_t lock,
                                                       Reporter& reporter) {
    // The exact name: a search on its beginning would land on another food ("Apple pie" for
    // "Apple") when this one has gone.
    hDBICur cur = m_table.cursor();
    // One whole key field and a partial length of 0 ask for a full match. No record buffer is
    // passed, so this call only moves the cursor; the record is read, and locked if asked, by
    // DbiGetRecord below.
    const DBIResult found = zdb::DbiGetRecordForKey(cur, 1, 1, 0, name, nullptr);
    // Returned before CheckResult, which would report it: each caller words a missing food in its
    // own way.
    if (found == DBIERR_REC_NOT_FOUND)
        return Lookup::Missing;
    if (CheckResult(found, "GetRecForKey", reporter) != 0 ||
        CheckResult(zdb::DbiGetRecord(cur, lock, m_table.buffer(), nullptr), "GetRecord",
                    reporter) != 0)
        return Lookup::Failed;
    return Lookup::Found;
}

// The record is found by its old name and overwritten in place, so a rename is the same operation
// as a change of values. Each return before Commit gives the change up.
bool IngredientTable::Modify(const std::string& oldName, const IngRec& rec, IngRec& stored,
                             Reporter& reporter) {
    if (RefuseReadOnly(rec, reporter))
        return false;
    hDBICur cur = m_table.cursor();
    // Made before the transaction, so its messages are told once the table is free again.
    DeferringReporter later(reporter);
    Transaction transaction(m_table, &later);
    if (!transaction.Begun())
        return false;
    // The zero fill and the copy of one byte less than the field keep the key terminated, even for
    // a name that fills the field.
    char key[sizeof rec.name] = {};
    std::strncpy(key, oldName.c_str(), sizeof key - 1);
    // The write lock is held from this read until DbiRelRecordLock, so no other user can change
    // the record in between. The read also has to come before PutRecord, as it overwrites the
    // buffer.
    const Lookup found = ReadFoodNamed(key, dbiWRITELOCK, later);
    if (found == Lookup::Missing) {
        Tell(later,
             QStringLiteral("%1 is no longer in the food list (another copy of the program may "
                            "have renamed or deleted it): nothing was changed.")
                 .arg(Quoted(key)),
             kStoreCaption, MsgIcon::Stop);
        return false;
    }
    if (found == Lookup::Failed)
        return false;
    // From here on each way out releases the lock itself, since the 0 passed to DbiModifyRecord
    // tells it to keep the lock.
    if (!PutRecord(rec, later)) {
        zdb::DbiRelRecordLock(cur, 0);
        return false;
    }
    const DBIResult modified = zdb::DbiModifyRecord(cur, m_table.buffer(), 0);
    // Tested ahead of CheckResult to give a message naming both foods: renaming "Apple" to "Pear"
    // ends here when a "Pear" exists.
    if (modified == DBIERR_KEY_VIOLATION) {
        zdb::DbiRelRecordLock(cur, 0);
        Tell(later,
             QStringLiteral("%1 cannot be renamed to %2: a food of that name already exists.")
                 .arg(Quoted(key), Quoted(rec.name)),
             kStoreCaption, MsgIcon::Stop);
        return false;
    }
    if (CheckResult(modified, "ModifyRecord", later) != 0) {
        zdb::DbiRelRecordLock(cur, 0);
        return false;
    }
    if (CheckResult(zdb::DbiRelRecordLock(cur, 0), "RelRecordLock", later) != 0)
        return false;
    if (!transaction.Commit())
        return false;
    // The commit stands; should the stored record not read back (reported), the grid shows
    // what was written.
    if (!BufferRecord(stored, later))
        stored = rec;
    return true;
}

// The table's own key check finds a duplicate name. A search beforehand would leave a gap in which
// another user could add the same food.
bool IngredientTable::Insert(const IngRec& rec, IngRec& stored, Reporter& reporter) {
    if (RefuseReadOnly(rec, reporter))
        return false;
    hDBICur cur = m_table.cursor();
    DeferringReporter later(reporter);
    Transaction transaction(m_table, &later);
    if (!transaction.Begun())
        return false;
    // InitRecord blanks the buffer, which may still hold the record last read or written; without
    // it a field PutRecord leaves alone could carry an old value.
    if (CheckResult(m_table.InitRecord(), "InitRecord", later) != 0 || !PutRecord(rec, later))
        return false;
    const DBIResult inserted = zdb::DbiInsertRecord(cur, dbiNOLOCK, m_table.buffer());
    if (inserted == DBIERR_KEY_VIOLATION) {
        Tell(later,
             QStringLiteral("%1 cannot be added: a food of that name already exists.")
                 .arg(Quoted(rec.name)),
             kStoreCaption, MsgIcon::Stop);
        return false;
    }
    if (CheckResult(inserted, "AddRecord", later) != 0)
        return false;
    if (!transaction.Commit())
        return false;
    // The commit stands; should the stored record not read back (reported), the grid shows
    // what was written.
    if (!BufferRecord(stored, later))
        stored = rec;
    return true;
}

// SameFood compares exact bits, so expected should be a record as Modify or Insert gave it back;
// one rebuilt from grid cells may differ by rounding and be refused. changedSince is set to true
// or left alone, never cleared, so the caller must start it at false.
bool IngredientTable::Remove(const IngRec& expected, Reporter& reporter, bool* changedSince) {
    if (RefuseReadOnly(expected, reporter))
        return false;
    hDBICur cur = m_table.cursor();
    DeferringReporter later(reporter);
    Transaction transaction(m_table, &later);
    if (!transaction.Begun())
        return false;
    char key[sizeof expected.name] = {};
    std::memcpy(key, expected.name, sizeof key - 1);
    const Lookup found = ReadFoodNamed(key, dbiNOLOCK, later);
    if (found == Lookup::Failed)
        return false;
    IngRec current;
    if (found == Lookup::Found && !BufferRecord(current, later))
        return false;
    // The order of the two tests matters: current is filled only when the food was found.
    if (found == Lookup::Missing || !SameFood(current, expected)) {
        if (changedSince)
            *changedSince = true;
        Tell(later,
             QStringLiteral("%1 has been changed or deleted since it was stored (by another copy "
                            "of the program, or in the food list): it was left as it is.")
                 .arg(Quoted(key)),
             kStoreCaption, MsgIcon::Stop);
        return false;
    }
    // Deletes the record the cursor stands on, which is the one ReadFoodNamed found; nothing may
    // move the cursor in between.
    if (CheckResult(zdb::DbiDeleteRecord(cur, nullptr), "DeleteRecord", later) != 0)
        return false;
    return transaction.Commit();
}
