// The base forms: Esc and Enter conventions, the search button taking the focus away, and
// sorting a grid's query by a click on a column title.
#include "forms/TDBGrid.h"
#include "forms/TDataSource.h"
#include "forms/TF_Consult_Form5.h"
#include "forms/TcxGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/ToolBarStrip.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using testsupport::TestErp;

namespace {

// A consultation window with two edits, a grid over rows in memory and a multi-line box.
struct Window {
    // The four widgets are created without a parent and pass to the form's client layout in the
    // constructor. The source is a plain member declared after the form, so it is destroyed before
    // the form and the grid.
    TF_Consult_Form5 form;
    QLineEdit *first = new QLineEdit;
    QLineEdit *second = new QLineEdit;
    TDBGrid *grid = new TDBGrid;
    QPlainTextEdit *memo = new QPlainTextEdit;
    TDataSource source;

    Window()
    {
        form.clientLayout()->addWidget(first);
        form.clientLayout()->addWidget(second);
        form.clientLayout()->addWidget(grid);
        form.clientLayout()->addWidget(memo);
        // Row 0 is 1, 2, 3 and row 1 is 4, 5, 6, with no query behind them. The Enter tests count
        // on three columns and on a row 1 to stand in; tests that need a query replace these rows
        // through setDataSet.
        source.setTable({"A", "B", "C"}, {{1, 2, 3}, {4, 5, 6}});
        grid->setDataSource(&source);
        form.show();
        // Qt gives the keyboard focus only to a widget of the active window, so without the
        // activation focusOn would time out.
        form.activateWindow();
    }
};

// Focus may arrive later than setFocus returns when the window is still being activated, hence the
// wait on the application's real focus widget. A timeout comes back as false, so callers wrap the
// call in QVERIFY.
bool focusOn(QWidget *widget)
{
    widget->setFocus();
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row and reads the values with QFETCH.
class TestBaseForms : public QObject {
    Q_OBJECT
private slots:
    void orderByLines_data();
    void orderByLines();
    void titleClickReopensWithParameters_data();
    void titleClickReopensWithParameters();
    void failingReopenRestoresCursorAndKeepsLines_data();
    void failingReopenRestoresCursorAndKeepsLines();
    void titleClickOnDataSetThatIsNotAQuery();
    void enterInSingleLineEditMovesOn();
    void enterInGridWalksColumns_data();
    void enterInGridWalksColumns();
    void enterInMultiLineBoxStartsNewLine();
    void enterInComponentPackGridMovesOn();
    void escapeClosesThroughTheExitButton();
    void searchButtonTakesTheFocusAway();
    void stripStaysOnTopOfAFormThatPlacesItsControls();
    void formTextsAreBlackOnAPaletteSharedWhenItCanBe_data();
    void formTextsAreBlackOnAPaletteSharedWhenItCanBe();
};

void TestBaseForms::orderByLines_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("after");
    // With no marker present, both marker lines are appended before the order line, so one entry
    // becomes four.
    QTest::newRow("no markers: three lines")
        << QStringList{"select * from t"} << "NOME"
        << QStringList{"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""};
    // From the ORDER BY marker on, the list is rewritten: four entries stay four and only the
    // quoted name changes. Repeated clicks therefore don't pile up order lines.
    QTest::newRow("second title replaces the last two")
        << QStringList{"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}
        << "CODIGO"
        << QStringList{"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""};
    // The whole entry holding the marker is replaced by the bare marker, including the text that
    // shared its line, and no WHERE marker is added. Two entries in, two entries out.
    QTest::newRow("marker on the first line") << QStringList{"/* Clausula ORDER BY */ select * from t", "order by 2"}
                                              << "X" << QStringList{"/* Clausula ORDER BY */", "ORDER BY \"X\""};
    // Entry 0 also contains the marker text, but the cut is made at entry 2, so the first two
    // entries survive as they were.
    QTest::newRow("the last marker counts")
        << QStringList{"select 1 /* Clausula ORDER BY */", "from t", "/* Clausula ORDER BY */", "ORDER BY \"A\""} << "B"
        << QStringList{"select 1 /* Clausula ORDER BY */", "from t", "/* Clausula ORDER BY */", "ORDER BY \"B\""};
    // The name goes into a quoted identifier, where a double quote is written twice: A"B becomes
    // "A""B".
    QTest::newRow("double quote in the field name doubled")
        << QStringList{"select * from t"} << "A\"B"
        << QStringList{"select * from t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\""};
}

void TestBaseForms::orderByLines()
{
    QFETCH(QStringList, before);
    QFETCH(QString, field);
    QFETCH(QStringList, after);
    QCOMPARE(TF_Consult_Form5::withOrderBy(before, field), after);
}

void TestBaseForms::titleClickReopensWithParameters_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestBaseForms::titleClickReopensWithParameters()
{
    QFETCH(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Code 9 lies above the limit of 5 bound below. Three rows after the sort show that the
    // parameter kept its value through the reopening; without the limit there would be four.
    erp.exec(
        "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'ZETA'), (2, 'ALFA'), (3, 'MEIO'), (9, 'FORA')");
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());

    Window w;
    db::Query query;
    // The statement takes exactly three entries, so sql().mid(3) further down yields just what the
    // title click appended.
    query.setSql(QStringList{"select codigo_empresa, razao_social", "  from norva_fis.empresa",
                             " where codigo_empresa < :LIMITE"});
    query.setInteger(QStringLiteral("LIMITE"), 5);
    w.source.setDataSet(&query);
    query.open();
    // The source is refreshed by hand after open, before an index into the rows is taken from it.
    w.source.refresh();
    // The cursor starts on the last row, so that finding it on row 0 afterwards proves the click
    // moved it.
    w.grid->setCurrentIndex(w.source.index(2, 0));

    // Columns count from 0, so 1 is razao_social. Sorted by name the rows are ALFA, MEIO, ZETA,
    // against ZETA, ALFA, MEIO by code.
    w.form.CliqueTitulo(w.grid, 1);
    QCOMPARE(query.sql().mid(3),
             (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"razao_social\""}));
    QVERIFY(query.isActive());
    QCOMPARE(w.source.rowCount(), 3);
    QCOMPARE(w.source.value(0, 1).toString(), QStringLiteral("ALFA"));
    QCOMPARE(w.source.value(2, 1).toString(), QStringLiteral("ZETA"));
    QCOMPARE(w.grid->currentRow(), 0);
    // A null override cursor means that no wait cursor is left on the application's stack.
    QVERIFY(!QApplication::overrideCursor());
}

void TestBaseForms::failingReopenRestoresCursorAndKeepsLines_data()
{
    titleClickReopensWithParameters_data();
}

void TestBaseForms::failingReopenRestoresCursorAndKeepsLines()
{
    QFETCH(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // The table exists just for this test, so it can be dropped without touching the reference
    // tables.
    erp.exec("CREATE TABLE norva.consulta_temporaria (codigo INTEGER)");
    erp.exec("INSERT INTO norva.consulta_temporaria (codigo) VALUES (1)");
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());

    Window w;
    db::Query query;
    query.setSql(QStringLiteral("select codigo from norva.consulta_temporaria"));
    w.source.setDataSet(&query);
    query.open();
    w.source.refresh();
    // The drop comes after the first open has succeeded, which leaves the reopening inside
    // CliqueTitulo as the step that fails.
    erp.exec("DROP TABLE norva.consulta_temporaria");

    QVERIFY_THROWS_EXCEPTION(std::exception, w.form.CliqueTitulo(w.grid, 0));
    QVERIFY(!QApplication::overrideCursor());
    // The new order line stays in the query although the reopening failed, and the query is left
    // closed. The exception itself reaches the caller.
    QCOMPARE(query.sql().last(), QStringLiteral("ORDER BY \"codigo\""));
    QVERIFY(!query.isActive());
}

void TestBaseForms::titleClickOnDataSetThatIsNotAQuery()
{
    Window w;
    // Row 1 rather than row 0, because a click that wrongly reset the cursor would go unnoticed on
    // the first row.
    w.grid->setCurrentIndex(w.source.index(1, 2));
    w.form.CliqueTitulo(w.grid, 1);
    QCOMPARE(w.source.value(0, 0).toInt(), 1);
    QCOMPARE(w.grid->currentRow(), 1);
    QVERIFY(!QApplication::overrideCursor());
}

void TestBaseForms::enterInSingleLineEditMovesOn()
{
    Window w;
    QVERIFY(focusOn(w.first));
    QTest::keyClick(w.first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.second);
    QVERIFY(w.first->text().isEmpty());
}

void TestBaseForms::enterInGridWalksColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("next");
    QTest::newRow("first column to the second") << 0 << 1;
    // The grid has columns 0 to 2, so Enter on 2 wraps to 0. The row stays at 1 even then: the
    // walk never goes down a line.
    QTest::newRow("last column back to the first") << 2 << 0;
}

void TestBaseForms::enterInGridWalksColumns()
{
    QFETCH(int, column);
    QFETCH(int, next);
    Window w;
    QVERIFY(focusOn(w.grid));
    w.grid->setCurrentIndex(w.source.index(1, column));
    QTest::keyClick(w.grid, Qt::Key_Return);
    QCOMPARE(w.grid->selectedIndex(), next);
    QCOMPARE(w.grid->currentRow(), 1);
    QCOMPARE(QApplication::focusWidget(), w.grid);
}

void TestBaseForms::enterInMultiLineBoxStartsNewLine()
{
    Window w;
    QVERIFY(focusOn(w.memo));
    QTest::keyClicks(w.memo, "A");
    QTest::keyClick(w.memo, Qt::Key_Return);
    QTest::keyClicks(w.memo, "B");
    // The box keeps Enter for itself: the key adds a line break between the two letters and the
    // focus doesn't move on.
    QCOMPARE(w.memo->toPlainText(), QStringLiteral("A\nB"));
    QCOMPARE(QApplication::focusWidget(), w.memo);
}

// The component pack's grid is an ordinary control to the Enter rule.
void TestBaseForms::enterInComponentPackGridMovesOn()
{
    Window w;
    auto *pack = new TcxGrid;
    w.form.clientLayout()->insertWidget(0, pack);
    pack->setDataSource(&w.source, {{"colA", "A", "A", 40}, {"colB", "B", "B", 40}});
    // The pack's grid is created after the window's other controls, so its place in the tab order
    // is set explicitly; first in the layout doesn't mean first in that order.
    QWidget::setTabOrder(pack->view(), w.first);
    QVERIFY(focusOn(pack->view()));
    pack->view()->setCurrentIndex(w.source.index(0, 0));
    QTest::keyClick(pack->view(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.first);
    // The column must stay at 0, unlike in TDBGrid, where the same key would have gone to column
    // 1.
    QCOMPARE(pack->view()->currentIndex().column(), 0);
}

void TestBaseForms::escapeClosesThroughTheExitButton()
{
    Window w;
    int exitClicks = 0;
    connect(w.form.B_Sair, &QToolButton::clicked, this, [&exitClicks] { ++exitClicks; });
    // exec blocks until the form closes, so the key press is queued beforehand and delivered by
    // the form's own event loop.
    QTimer::singleShot(0, this, [&w] {
        w.first->setFocus();
        QTest::keyClick(w.first, Qt::Key_Escape);
    });
    w.form.exec();
    // One click on the exit button proves that Escape went through it; closing the dialog directly
    // would leave the count at 0.
    QCOMPARE(exitClicks, 1);
    QVERIFY(!w.form.isVisible());
}

void TestBaseForms::searchButtonTakesTheFocusAway()
{
    Window w;
    QVERIFY(focusOn(w.first));
    QTest::keyClicks(w.first, "boi"); // a pending edit
    int exits = 0;
    connect(w.first, &QLineEdit::editingFinished, this, [&exits] { ++exits; });
    // click() by itself doesn't move the focus, so the edit can only lose it through what the
    // button's handler does.
    w.form.B_Localiza->click();
    // A window remembers its last focus child even when that child has no focus, so a non-null
    // focusWidget() is accepted as long as hasFocus() is false.
    QVERIFY(!w.form.focusWidget() || !w.form.focusWidget()->hasFocus());
    // editingFinished fires when the edit loses the focus, which is how pending text gets
    // committed before the search. Exactly one signal is expected.
    QCOMPARE(exits, 1);
}

// A derived form may place its controls by coordinates and leave the client layout empty;
// the strip must still sit at the top, not float in the middle of a taller window.
void TestBaseForms::stripStaysOnTopOfAFormThatPlacesItsControls()
{
    TF_Consult_Form5 form;
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(75, 104, 331, 21);
    // The edit ends at 104 + 21 = 125, well above the height of 300, so there is spare height in
    // which a badly anchored strip would drift down.
    form.resize(489, 300);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Panel_ToolBar->y(), 0);
    QCOMPARE(form.Panel_ToolBar->width(), form.width());
}

void TestBaseForms::formTextsAreBlackOnAPaletteSharedWhenItCanBe_data()
{
    QTest::addColumn<QColor>("applicationText");
    QTest::addColumn<bool>("ownPaletteNeeded");
    QTest::newRow("application draws black") << QColor(Qt::black) << false;
    QTest::newRow("application draws blue") << QColor(Qt::blue) << true;
}

// The style caches the pixmaps it paints for a widget under its palette's colour data: windows
// opened one after another reuse them only when they share the data, otherwise every opening
// adds its own until the process-wide cache is full.
void TestBaseForms::formTextsAreBlackOnAPaletteSharedWhenItCanBe()
{
    QFETCH(QColor, applicationText);
    QFETCH(bool, ownPaletteNeeded);
    const QPalette before = QApplication::palette();
    // QCOMPARE returns from the function on failure. The guard puts the palette back on that path
    // too, so later tests don't inherit it.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QPalette application = before;
    application.setColor(QPalette::WindowText, applicationText);
    // The palette is changed before the windows are built, so they are created under the colour
    // being tested.
    QApplication::setPalette(application);

    const Window first;
    const Window second;
    for (const Window *w : {&first, &second}) {
        QCOMPARE(w->form.palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(w->form.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(w->first->palette().color(QPalette::WindowText), QColor(Qt::black));
        // A palette of the form's own gives its widgets colour data of their own, and so
        // pixmaps of their own in the style's cache.
        QCOMPARE(w->form.testAttribute(Qt::WA_SetPalette), ownPaletteNeeded);
    }
}

QTEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
