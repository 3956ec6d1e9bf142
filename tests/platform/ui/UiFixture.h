#pragma once
// A fresh database in a temporary folder for every test of the data-aware controls, with a
// helper that declares, fills and opens a small table, and keyboard helpers that go through
// the widgets' own event handlers.
#include "DataSource.h"
#include "Database.h"
#include "Formats.h"
#include "Table.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <QWidget>
#include "Caught.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class UiFixture : public ::testing::Test
{
protected:
    // The format settings a test changes are put back after it.
    void SetUp() override;
    void TearDown() override;

    // Creates the table, fills it (one list of values per row, in field order; a shorter list
    // leaves the rest null) and opens it with the declared field settings (masks, formats).
    TTable* makeTable(const QString& name, const QList<TFieldDef>& fields, const QList<QVariantList>& rows = {});
    TDataSource* source(TDataSet* ds);

    // A shown, active top-level window for the controls under test, so that focus moves.
    QWidget* window();
    // Gives w the keyboard focus inside window().
    void focus(QWidget* w);

    // Types text one character at a time (accented letters included).
    static void type(QWidget* w, const QString& text);
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);

    // The value stored in the file for row `row` (0-based, rowid order), read past the datasets.
    QVariant stored(const QString& table, const QString& field, int row);

    QTemporaryDir m_dir;
    std::unique_ptr<TDatabase> m_db;
    std::unique_ptr<QObject> m_owner;
    std::unique_ptr<QWidget> m_window;
    FormatSettings m_formatos;
};
