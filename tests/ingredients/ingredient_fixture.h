/*
 * Gives a test a temporary folder as the process's working directory, with the engine loaded and
 * the shared session open on it. Open has to succeed first, because the table methods take their
 * database handle from TheDbSession(). CopyShipped or MakeTable then supplies the food table, and
 * ReadTable and DeleteFood each work through a cursor they open and close themselves. The working
 * directory, the environment variable and the session belong to the whole process, so two of these
 * folders cannot be open at once. Close is an explicit call that undoes what Open did; no
 * destructor makes it.
 */
#pragma once

// A private working folder with an engine session, holding either a copy of the shipped food
// table and code lists or a table made for the test, as the ingredient pane finds them.
#include "base/text_fields.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "ingredients/core/ing_rec.h"
#include "ingredients/core/ingredient_layout.h"
#include "platform/file_names.h"
#include "platform/message_box.h"
#include "tests/support/food.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <vector>

class IngredientFolder {
public:
    // Opens the session in a fresh folder that becomes the working directory.
    bool Open() {
        // Both checks come before the directory changes, so a failure here leaves m_previous empty
        // and the process where it was.
        if (!zdb::LoadEngineFrom(ProgramDirectory()) || !m_dir.isValid())
            return false;
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // The settings file is written and named in the environment before the session opens, so
        // the short date is already fixed as day, month and two-digit year by then.
        WriteText("win.ini", "[intl]\r\nsShortDate=dd/MM/yy\r\n");
        ::setenv("ZEBA_WIN_INI", qPrintable(m_dir.filePath("win.ini")), 1);
        MessageBoxReporter boxes;
        return open_database(TheDbSession(), boxes) == 0;
    }
    void Close() {
        MessageBoxReporter boxes;
        // The session closes while the engine is still loaded; unloading comes last.
        close_database(TheDbSession(), boxes);
        ::unsetenv("ZEBA_WIN_INI");
        // Empty means Open stopped before it changed the directory, so there is nothing to go back
        // to.
        if (!m_previous.isEmpty())
            QDir::setCurrent(m_previous);
        zdb::UnloadEngine();
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    bool CopyShipped() {
        const QDir shipped(QStringLiteral(ZEBA_SHIPPED_DIR));
        for (const char* name : {"FINGRED.DB", "FCATS.LST", "FVITS.LST"}) {
            // QFile::copy does not overwrite, so a second call in the same folder returns false at
            // the first name.
            if (!QFile::copy(shipped.filePath(name), m_dir.filePath(name)))
                return false;
            // The copy takes over the permissions of its source. Shipped files that are read-only
            // would otherwise give a table that cannot be opened for writing.
            QFile::setPermissions(m_dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadUser | QFile::WriteUser);
        }
        return true;
    }

    void WriteText(const QString& name, const QByteArray& text) {
        QFile file(m_dir.filePath(name));
        // QVERIFY returns from this helper alone: the test is marked as failed, but the caller
        // runs on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray ReadText(const QString& name) const {
        QFile file(m_dir.filePath(name));
        // A file that cannot be opened and an empty file give the same empty result.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Makes "FINGRED.DB" with the records, through the engine alone.
    bool MakeTable(const std::vector<IngRec>& foods) {
        hDBIDb db = TheDbSession().database;
        if (zdb::DbiCreateTable(db, 1, "FINGRED.DB", "PARADOX", kIngredientFieldCount,
                                kIngredientFields, kIngredientKeyFields) != 0)
            return false;
        hDBICur cursor = nullptr;
        if (zdb::DbiOpenTable(db, "FINGRED.DB", "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1,
                              0, &cursor) != 0)
            return false;
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        // The size comes from the open cursor, so the buffer follows the table's own record
        // layout.
        std::vector<unsigned char> buffer(props.recordBufferSize);
        bool ok = true;
        for (const IngRec& food : foods) {
            // One buffer serves all the foods, so it is reset before each to keep the previous
            // food's values out.
            zdb::DbiInitRecord(cursor, buffer.data());
            // Field numbers count from 1 and must keep the order that ReadTable uses. Text fields
            // pass their array, numbers pass their address.
            zdb::DbiPutField(cursor, 1, buffer.data(), food.name);
            zdb::DbiPutField(cursor, 2, buffer.data(), food.category);
            zdb::DbiPutField(cursor, 3, buffer.data(), &food.fat);
            zdb::DbiPutField(cursor, 4, buffer.data(), &food.carb);
            zdb::DbiPutField(cursor, 5, buffer.data(), &food.protein);
            zdb::DbiPutField(cursor, 6, buffer.data(), food.vitae);
            zdb::DbiPutField(cursor, 7, buffer.data(), food.pqList);
            // A zero cost stays blank, as in a table that never had one.
            zdb::DbiPutField(cursor, 8, buffer.data(),
                             food.pencePerKcal != 0 ? &food.pencePerKcal : nullptr);
            // After one failed insert the && skips the remaining inserts, yet the loop still ends
            // normally and the cursor is closed below.
            ok = ok && zdb::DbiInsertRecord(cursor, dbiNOLOCK, buffer.data()) == 0;
        }
        zdb::DbiCloseCursor(&cursor);
        return ok;
    }

    // Every record of the table as a second cursor reads it, in key order.
    std::vector<IngRec> ReadTable() {
        // The list also comes back empty when the table cannot be opened, so an empty result alone
        // does not prove an empty table.
        std::vector<IngRec> foods;
        hDBICur cursor = nullptr;
        if (zdb::DbiOpenTable(TheDbSession().database, "FINGRED.DB", "PARADOX", nullptr,
                              dbiREADONLY, dbiOPENSHARED, 1, 0, &cursor) != 0)
            return foods;
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        std::vector<unsigned char> buffer(props.recordBufferSize);
        // A newly opened cursor stands before the first record, so the first call yields record
        // one. Any nonzero status ends the loop, the end of the table and an error alike.
        while (zdb::DbiGetNextRecord(cursor, dbiNOLOCK, buffer.data(), nullptr) == 0) {
            IngRec food;
            zdb::DbiGetField(cursor, 1, buffer.data(), food.name, nullptr);
            zdb::DbiGetField(cursor, 2, buffer.data(), food.category, nullptr);
            zdb::DbiGetField(cursor, 3, buffer.data(), &food.fat, nullptr);
            zdb::DbiGetField(cursor, 4, buffer.data(), &food.carb, nullptr);
            zdb::DbiGetField(cursor, 5, buffer.data(), &food.protein, nullptr);
            zdb::DbiGetField(cursor, 6, buffer.data(), food.vitae, nullptr);
            zdb::DbiGetField(cursor, 7, buffer.data(), food.pqList, nullptr);
            zdb::DbiGetField(cursor, 8, buffer.data(), &food.pencePerKcal, nullptr);
            foods.push_back(food);
        }
        zdb::DbiCloseCursor(&cursor);
        return foods;
    }

    // Deletes a record through a cursor of its own, as a second copy of the program would.
    bool DeleteFood(const char* name) {
        hDBICur cursor = nullptr;
        if (zdb::DbiOpenTable(TheDbSession().database, "FINGRED.DB", "PARADOX", nullptr,
                              dbiREADWRITE, dbiOPENSHARED, 1, 0, &cursor) != 0)
            return false;
        // Holds 40 characters and the closing zero.
        char key[41] = {};
        CopyToField(key, name);
        // The lookup makes the record current and needs no copy of it, hence the null buffer. The
        // deletion acts on the current record, so it may run only after the lookup has succeeded;
        // a name not found gives false.
        const bool ok = zdb::DbiGetRecordForKey(cursor, 1, 1, 0, key, nullptr) == 0 &&
                        zdb::DbiDeleteRecord(cursor, nullptr) == 0;
        zdb::DbiCloseCursor(&cursor);
        return ok;
    }

private:
    // The folder is deleted with this object, so Close has to leave it beforehand.
    QTemporaryDir m_dir;
    QString m_previous;
};
