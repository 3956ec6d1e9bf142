/*
 * Each test gets a fresh database file in a temporary folder, opened in SetUp and closed in
 * TearDown. Every table and data source the helpers create is parented to m_owner, so they are all
 * deleted together before the database closes. window() is built on first use. focus() puts a
 * parentless widget into the window's layout and activates the window once. stored() reads through
 * a separate TTable on the same database, not through the test's datasets.
 */
#include "UiFixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

void UiFixture::SetUp()
{
    // Saved here so TearDown can put back whatever format settings the test changed.
    m_formatos = FormatSettings::Current();
    ASSERT_TRUE(m_dir.isValid());
    // The file must exist in the folder before the database is pointed at it and opened.
    TDatabase::CreateDatabaseFile(m_dir.path());
    m_db = std::make_unique<TDatabase>();
    m_db->SetDirectory(m_dir.path());
    m_db->Open();
    // Parent of every helper-made table and data source; resetting it deletes them all at once.
    m_owner = std::make_unique<QObject>();
}

void UiFixture::TearDown()
{
    // Controls first (they hold links to the data sources), then the datasets, then the file.
    m_window.reset();
    // Deleting the owner here closes the tables and data sources while the database is still open.
    m_owner.reset();
    if (m_db)
        m_db->Close();
    m_db.reset();
    FormatSettings::Current() = m_formatos;
}

TTable* UiFixture::makeTable(const QString& name, const QList<TFieldDef>& fields, const QList<QVariantList>& rows)
{
    TTableDef def;
    def.TableName = name;
    def.Fields = fields;
    // Only creates the table in the file; the TTable below is a separate dataset opened on it.
    m_db->CreateTable(def);

    auto* t = new TTable(m_owner.get());
    t->SetDatabase(m_db.get());
    t->SetTableName(name);
    t->SetFieldDefs(fields);
    t->Open();
    for (const QVariantList& row : rows) {
        t->Append();
        // Values beyond the field count are ignored, and an invalid QVariant is skipped, so that
        // field stays null.
        for (int i = 0; i < row.size() && i < fields.size(); ++i)
            if (row[i].isValid())
                t->FieldByName(fields[i].Name)->SetValue(row[i]);
        t->Post();
    }
    // The table is left on its first row for the controls bound to it.
    t->First();
    return t;
}

TDataSource* UiFixture::source(TDataSet* ds)
{
    auto* s = new TDataSource(m_owner.get());
    s->SetDataSet(ds);
    return s;
}

QWidget* UiFixture::window()
{
    // The vertical layout is what focus() adds parentless widgets to.
    if (!m_window) {
        m_window = std::make_unique<QWidget>();
        new QVBoxLayout(m_window.get());
        m_window->resize(400, 300);
    }
    return m_window.get();
}

void UiFixture::focus(QWidget* w)
{
    QWidget* top = window();
    // A widget that already has a parent stays where it is.
    if (w->parentWidget() == nullptr)
        top->layout()->addWidget(w);
    if (!top->isVisible()) {
        top->show();
        top->activateWindow();
        QApplication::setActiveWindow(top);
        // Focus only moves inside the active window, so activation is awaited before setFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    }
    w->show();
    w->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w->hasFocus());
}

void UiFixture::type(QWidget* w, const QString& text)
{
    // QTest::keyClicks aborts on non-ASCII characters; a key event with the text does not.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void UiFixture::key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(w, k, mods);
}

QVariant UiFixture::stored(const QString& table, const QString& field, int row)
{
    // A second dataset on the same table reads what the file holds.
    TTable probe;
    probe.SetDatabase(m_db.get());
    probe.SetTableName(table);
    probe.Open();
    // SetRecNo counts from 1, so row 0 is record 1.
    probe.SetRecNo(row + 1);
    const QVariant v = probe.FieldByName(field)->Value();
    probe.Close();
    return v;
}
