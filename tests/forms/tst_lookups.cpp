// The lookup dialogs on both backends: what a search finds, how the dialog ends, the query
// text the searches and sorts leave behind, and that no search word can change the statement.
#include "forms/TDBGrid.h"
#include "forms/TDataSource.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include <QToolButton>
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using testsupport::TestErp;

namespace {

// Open counts columns from 1: here 1 is codigo_empresa and 2 is razao_social. The tests pass the
// column to return first, then the default search field, then the default operator.
const QString kEmpresas = QStringLiteral("select codigo_empresa, razao_social from norva_fis.empresa");

// A reference database whose company table holds the given names (codes 1, 2, ...; a null
// QString is a null name), inserted through bound parameters so that any text goes in as it is.
struct Erp {
    // The order of the members matters: base is destroyed first, while the TestErp whose handle it
    // was given still exists.
    TestErp erp;
    db::Database base{QStringLiteral("Data_Base")};

    // An invalid reference database leaves base unattached and the table unfilled. The constructor
    // doesn't report it, so a test has to check erp.isValid() before it opens anything.
    Erp(const QString &backend, const QStringList &names) : erp(backend)
    {
        if (!erp.isValid())
            return;
        base.attach(erp.handle());
        db::Query insert;
        insert.setSql(
            QStringLiteral("insert into norva_fis.empresa (codigo_empresa, razao_social) values (:CODIGO, :NOME)"));
        // The code is the position plus one, so in a list such as {"OUTRA", word, "MAIS UMA"} the
        // word gets code 2. Expected codes in the tests are counted this way.
        for (int i = 0; i < names.size(); ++i) {
            insert.setInteger(QStringLiteral("CODIGO"), i + 1);
            // isNull() tells QString() from an empty string; an empty but non-null name would be
            // stored as text.
            if (names.at(i).isNull())
                insert.setNull(QStringLiteral("NOME"));
            else
                insert.setText(QStringLiteral("NOME"), names.at(i));
            insert.exec();
        }
    }
};

// Runs `step` once the dialog's modal loop is running.
template <typename Step>
void whenShown(QDialog &dialog, Step step)
{
    // Call this before Open, which blocks: the zero timer fires once the modal loop runs. The step
    // is copied but usually captures locals by reference, which stay alive because Open returns
    // later. The step has to bring the dialog to its end, by a key or by a search that closes it,
    // or Open doesn't return. The dialog is the timer's context, so nothing fires after its
    // destruction.
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        step();
    });
}

// setText replaces what an earlier search left in the box, so a second call searches for the new
// word alone.
void typeAndEnter(PesquisaDialog &dialog, const QString &word)
{
    dialog.Word_Search->setFocus();
    dialog.Word_Search->setText(word);
    QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
}

// This moves the focus, so a test that wants to know where the dialog left it must read
// QApplication::focusWidget() before the next call.
void key(QWidget *widget, Qt::Key k)
{
    widget->setFocus();
    QTest::keyClick(widget, k);
}

// Returns the entries strictly between the last WHERE marker and the last ORDER BY marker. With
// the markers at 3 and 5 this is mid(4, 1), one entry; with neighbouring markers the length is 0
// and the list empty. A marker counts only when it is an entry of its own.
QStringList conditionEntries(const db::Query &query)
{
    const QStringList sql = query.sql();
    const qsizetype w = sql.lastIndexOf(QStringLiteral("/* Clausula WHERE */"));
    const qsizetype o = sql.lastIndexOf(QStringLiteral("/* Clausula ORDER BY */"));
    return sql.mid(w + 1, o - w - 1);
}

QStringList backends()
{
    return TestErp::backends();
}

} // namespace

class TestLookups : public QObject {
    Q_OBJECT
private slots:
    void predicadoText_data();
    void predicadoText();
    void searchWordStaysOneLiteral_data();
    void searchWordStaysOneLiteral();
    void likeWildcardKeepsItsMeaning_data();
    void likeWildcardKeepsItsMeaning();
    void emptyWordContendoMatchesAllNonNull_data();
    void emptyWordContendoMatchesAllNonNull();
    void oneMatchClosesWithItsValue_data();
    void oneMatchClosesWithItsValue();
    void noMatchLeavesEmptyGridFocused_data();
    void noMatchLeavesEmptyGridFocused();
    void twoSearchesLeaveOneCondition_data();
    void twoSearchesLeaveOneCondition();
    void rowIdHiddenInFifthShownInSecond_data();
    void rowIdHiddenInFifthShownInSecond();
    void defaultsZeroSelectNothing();
    void letterCaseModesAgreeOnBothBackends_data();
    void letterCaseModesAgreeOnBothBackends();
    void wrongColumnOrOrderFailsOnBothBackends_data();
    void wrongColumnOrOrderFailsOnBothBackends();
    void nulInsideWordIsRefused_data();
    void nulInsideWordIsRefused();
    void gridShowsDatesNumbersAndRowNumbers_data();
    void gridShowsDatesNumbersAndRowNumbers();
    void titleClickSortsAndKeepsCondition_data();
    void titleClickSortsAndKeepsCondition();
    void firstGenerationTitleToggles_data();
    void firstGenerationTitleToggles();
    void firstGenerationCancelKeepsResults_data();
    void firstGenerationCancelKeepsResults();
};

void TestLookups::predicadoText_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("condition");
    // The dialect travels through the table as an int and is cast back in predicadoText.
    const int sqlite = int(db::Dialect::Sqlite), postgres = int(db::Dialect::Postgres);
    // Blanks around the word are trimmed before the wildcards are added, and the result ends with
    // one blank, which is part of the expected text.
    QTest::newRow("Contendo") << sqlite << "Contendo"
                              << " boi "
                              << "LIKE '%boi%' ";
    // A tab at the end is trimmed as a blank is; the wildcard then stands only behind the word.
    QTest::newRow("Iniciado") << sqlite << "Iniciado"
                              << "boi\t"
                              << "LIKE 'boi%' ";
    QTest::newRow("Finalizado") << sqlite << "Finalizado"
                                << "boi"
                                << "LIKE '%boi' ";
    // Operators other than the three named ones are copied as they are, and the value is quoted
    // even when it looks like a number.
    QTest::newRow("operator") << sqlite << ">="
                              << "10"
                              << ">= '10' ";
    QTest::newRow("quote doubled") << sqlite << "="
                                   << "D'Avila"
                                   << "= 'D''Avila' ";
    // PostgreSQL takes a backslash in a LIKE pattern as the escape character unless told
    // otherwise, while SQLite has none by default. The empty ESCAPE makes the two agree.
    QTest::newRow("postgres like: no escape character") << postgres << "Contendo"
                                                        << "boi"
                                                        << "LIKE '%boi%' ESCAPE '' ";
    // The value is the four characters a\'b. In an E'' string a backslash is special, so both it
    // and the quote are doubled, which gives E'a\\''b'.
    QTest::newRow("postgres backslash: escape string") << postgres << "="
                                                       << "a\\'b"
                                                       << "= E'a\\\\''b' ";
}

void TestLookups::predicadoText()
{
    QFETCH(int, dialect);
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, condition);
    QCOMPARE(LookupSql::predicado(operador, valor, db::Dialect(dialect)), condition);
}

void TestLookups::searchWordStaysOneLiteral_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("word");
    // The words hold what could end a literal early: quotes, comment signs, semicolons and
    // backslashes. "C:\gado\" ends in a backslash, which in an escape string would swallow the
    // closing quote if it weren't doubled.
    const QStringList words{
        "D'Ávila & Filhos",  "C:\\gado\\",         "boi; DELETE FROM norva_fis.empresa",     "x' OR '1'='1",
        "fim -- comentário", "/* nota */ bezerro", "a\\'; DROP TABLE norva_fis.empresa; --", "dois ''apóstrofos''"};
    // A row is named by the backend and the word's index, which keeps the odd characters of the
    // words out of the test names.
    for (const QString &backend : backends())
        for (int i = 0; i < words.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(backend).arg(i))) << backend << words.at(i);
}

// The word is searched exactly ("=", as typed): only the row holding it is chosen, and the
// table is untouched.
void TestLookups::searchWordStaysOneLiteral()
{
    QFETCH(QString, backend);
    QFETCH(QString, word);
    // The searched word sits between two others and so has code 2, the value Open must return.
    Erp erp(backend, {"OUTRA", word, "MAIS UMA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    // The mode is set before Open, so the comparison uses the letters as typed, with no folding of
    // the word or the column.
    dialog.RadioIdentico->setChecked(true);
    whenShown(dialog, [&] { typeAndEnter(dialog, word); });
    // Operator 4 of this dialog's list is "=". One row matches, so the dialog closes by itself and
    // hands back column 1 of that row.
    const QVariant chosen = dialog.Open(kEmpresas, 1, 2, 4, pgWordSearch, QString());
    QCOMPARE(chosen.toInt(), 2);
    QCOMPARE(erp.erp.scalar("SELECT count(*) FROM norva_fis.empresa").toInt(), 3);
}

void TestLookups::likeWildcardKeepsItsMeaning_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("found");
    for (const QString &backend : backends()) {
        // The percent sign typed inside the word still stands for any run of letters: BO%NA finds
        // BOVINA, code 2.
        QTest::newRow(qPrintable(backend + ": percent")) << backend << "BO%NA" << 2;
        // The underscore stands for one letter, so B_I finds BOI, code 1, and not BOVINA, where V
        // follows the O.
        QTest::newRow(qPrintable(backend + ": underscore")) << backend << "B_I" << 1;
        // The word is A\B. With the backslash as an escape character the pattern would mean AB and
        // find code 5; taken as a letter it finds code 4.
        QTest::newRow(qPrintable(backend + ": backslash is a letter")) << backend << "A\\B" << 4;
    }
}

void TestLookups::likeWildcardKeepsItsMeaning()
{
    QFETCH(QString, backend);
    QFETCH(QString, word);
    QFETCH(int, found);
    Erp erp(backend, {"BOI", "BOVINA", "VACA", "A\\B", "AB"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    whenShown(dialog, [&] { typeAndEnter(dialog, word); });
    QCOMPARE(dialog.Open(kEmpresas, 1, 2, 3, pgWordSearch, QString()).toInt(), found);
}

void TestLookups::emptyWordContendoMatchesAllNonNull_data()
{
    // The table holds just the backend's name, so several later tests call this function to fill
    // their own.
    QTest::addColumn<QString>("backend");
    for (const QString &backend : backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestLookups::emptyWordContendoMatchesAllNonNull()
{
    QFETCH(QString, backend);
    // The second company has a null name. LIKE '%%' matches any text, but on a null it yields
    // null, which a WHERE clause rejects, so three of the four rows remain.
    Erp erp(backend, {"BOI", QString(), "VACA", "NOVILHA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    // The start value -1 can't be a row count, so a step that never ran isn't mistaken for an
    // empty result.
    int rows = -1;
    QWidget *focusAfter = nullptr;
    whenShown(dialog, [&] {
        QVERIFY(!dialog.B_Localiza->isEnabled());
        key(dialog.Word_Search, Qt::Key_F3); // F3 searches while the button is disabled
        // The rows are read while the dialog is open: its query is closed again by the time Open
        // returns, as the last check shows.
        rows = dialog.DataSource1->rowCount();
        focusAfter = QApplication::focusWidget();
        QCOMPARE(dialog.DBGrid1->currentRow(), 0);
        key(dialog.Word_Search, Qt::Key_Escape);
    });
    QVERIFY(dialog.Open(kEmpresas, 1, 2, 3, pgWordSearch, QString()).isNull());
    QCOMPARE(rows, 3);
    // With several rows found the focus stays in the word box, although the grid already has its
    // first row current.
    QCOMPARE(focusAfter, dialog.Word_Search);
    QVERIFY(!dialog.Query.isActive());
}

void TestLookups::oneMatchClosesWithItsValue_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::oneMatchClosesWithItsValue()
{
    QFETCH(QString, backend);
    Erp erp(backend, {"BOI", "VACA", "NOVILHA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    // The step presses no closing key: a single match ends the dialog. The lower-case "vac" finds
    // VACA because the default mode folds letter case.
    whenShown(dialog, [&] { typeAndEnter(dialog, "vac"); });
    // Column 2 is asked for, so the name comes back and not the code 2.
    QCOMPARE(dialog.Open(kEmpresas, 2, 2, 3, pgWordSearch, QString()).toString(), QStringLiteral("VACA"));
    QVERIFY(!dialog.isVisible());
}

void TestLookups::noMatchLeavesEmptyGridFocused_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::noMatchLeavesEmptyGridFocused()
{
    QFETCH(QString, backend);
    Erp erp(backend, {"BOI", "VACA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    int rows = -1;
    QWidget *focusAfter = nullptr;
    whenShown(dialog, [&] {
        // Finding nothing keeps the dialog open with an empty grid, and the focus goes there. The
        // focus is recorded before Escape is sent, since key() would move it to the grid anyway.
        typeAndEnter(dialog, "cavalo");
        rows = dialog.DataSource1->rowCount();
        focusAfter = QApplication::focusWidget();
        key(dialog.DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(dialog.Open(kEmpresas, 1, 2, 3, pgWordSearch, QString()).isNull());
    QCOMPARE(rows, 0);
    QCOMPARE(focusAfter, dialog.DBGrid1);
}

void TestLookups::twoSearchesLeaveOneCondition_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::twoSearchesLeaveOneCondition()
{
    QFETCH(QString, backend);
    Erp erp(backend, {"BOI GORDO", "BOI MAGRO", "VACA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal2 dialog;
    QStringList conditions;
    int rows = -1;
    whenShown(dialog, [&] {
        typeAndEnter(dialog, "boi");
        // "boi" matches the first two companies and "gor" just the first. BOI GORDO would also
        // satisfy both conditions joined together, so the row count alone can't show that the
        // first one was replaced; the condition entries are examined for that.
        typeAndEnter(dialog, "gor");
        conditions = conditionEntries(dialog.Query);
        rows = dialog.DataSource1->rowCount();
        key(dialog.DBGrid1, Qt::Key_Return); // Enter in the grid confirms
    });
    // In this dialog's operator list position 1 is "Contendo", whereas the fifth generation has it
    // at 3.
    QCOMPARE(dialog.Open(kEmpresas, 2, 2, 1, pgWordSearch).toString(), QStringLiteral("BOI GORDO"));
    QCOMPARE(rows, 1);
    QCOMPARE(conditions.size(), 1);
    // UPPER around the column shows the default letter-case mode; the word on the other side has
    // to be folded the same way.
    QVERIFY2(conditions.first().startsWith("WHERE UPPER("), qPrintable(conditions.first()));
    // The word as the server folds it (PostgreSQL with ICU) or as the module did (the rest).
    QVERIFY2(conditions.first().contains("'%GOR%'", Qt::CaseInsensitive), qPrintable(conditions.first()));
    QVERIFY2(!conditions.first().contains("BOI", Qt::CaseInsensitive), qPrintable(conditions.first()));
}

void TestLookups::rowIdHiddenInFifthShownInSecond_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::rowIdHiddenInFifthShownInSecond()
{
    QFETCH(QString, backend);
    Erp erp(backend, {"BOI", "VACA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    // The alias turns an ordinary column into one called rowid, so both backends offer the same
    // name to the dialogs.
    const QString sql = QStringLiteral("select codigo_empresa as rowid, razao_social from norva_fis.empresa");

    TF_PesquisaGlobal5 fifth;
    QStringList fifthColumns;
    // The flags start with the opposite of what is expected, here and for the second dialog, so
    // the checks fail if a step doesn't run.
    bool fifthHidden = false;
    whenShown(fifth, [&] {
        for (int i = 0; i < fifth.ComboBox1->count(); ++i)
            fifthColumns << fifth.ComboBox1->itemText(i);
        fifthHidden = fifth.DBGrid1->isColumnHidden(0);
        key(fifth.DBGrid1, Qt::Key_Escape);
    });
    // DefaultField counts ROWID: 2 is razao_social.
    fifth.Open(sql, 1, 2, 3, pgWordSearch, QString());
    // The list offers razao_social alone, at index 0, yet the default field 2 still selects it:
    // the hidden column is left out of the list but not out of the counting.
    QCOMPARE(fifthColumns, QStringList{"razao_social"});
    QVERIFY(fifthHidden);
    QCOMPARE(fifth.ComboBox1->currentText(), QStringLiteral("razao_social"));

    TF_PesquisaGlobal2 second;
    int secondColumns = 0;
    bool secondHidden = true;
    whenShown(second, [&] {
        secondColumns = second.ComboBox1->count();
        secondHidden = second.DBGrid1->isColumnHidden(0);
        key(second.DBGrid1, Qt::Key_Escape);
    });
    // The second generation treats rowid like any other column: both appear in the list and the
    // grid shows the first one.
    second.Open(sql, 1, 1, 1, pgWordSearch);
    QCOMPARE(secondColumns, 2);
    QVERIFY(!secondHidden);
}

void TestLookups::defaultsZeroSelectNothing()
{
    // One backend is enough here, as the checks read the two combo boxes and no rows.
    Erp erp(QStringLiteral("sqlite"), {"BOI"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    // Both start at 0, a valid index, so the expected -1, a combo box's value for no selection,
    // can only come from the dialog.
    int field = 0, operador = 0;
    whenShown(dialog, [&] {
        field = dialog.ComboBox1->currentIndex();
        operador = dialog.ComboBox2->currentIndex();
        key(dialog.DBGrid1, Qt::Key_Escape);
    });
    dialog.Open(kEmpresas, 1, 0, 0, pgWordSearch, QString());
    QCOMPARE(field, -1);
    QCOMPARE(operador, -1);
}

void TestLookups::letterCaseModesAgreeOnBothBackends_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<int>>("codes");
    // Rows: 1 "Ação Pecuária", 2 "AÇÃO RURAL", 3 "norva", 4 "NORVA", 5 "Frigorífico Norva",
    // 6 "Ölmühle Łódź", 7 "журнал Straße".
    const struct {
        // The texts are UTF-8 byte strings and are converted with fromUtf8 when the rows are
        // added.
        const char *word, *mode;
        // The codes are listed in ascending order, as the query returns them. "norva" gives 3, 4
        // and 5 when folded but 3 alone in "Idêntico", which also rules out SQLite's default LIKE,
        // blind to the case of ASCII letters. The rows with ß hold whether its upper case is taken
        // as ß or SS, provided word and column are folded alike.
        QList<int> codes;
    } cases[] = {
        {"ção", "Maiúsculas", {1, 2}},
        {"ÇÃO", "Maiúsculas", {1, 2}},
        {"ção", "Minúsculas", {1, 2}},
        {"ÇÃO", "Minúsculas", {1, 2}},
        {"ção", "Idêntico", {1}},
        {"ÇÃO", "Idêntico", {2}},
        {"norva", "Idêntico", {3}},
        {"norva", "Maiúsculas", {3, 4, 5}},
        {"NORVA", "Minúsculas", {3, 4, 5}},
        {"frigorífico norva", "Minúsculas", {5}},
        {"Frigorífico Norva", "Idêntico", {5}},
        {"FRIGORÍFICO NORVA", "Idêntico", {}},
        {"Frigorífico Norva", "Maiúsculas", {5}},
        {"ação", "Maiúsculas", {1, 2}},
        {"ölmühle łódź", "Maiúsculas", {6}},
        {"ÖLMÜHLE ŁÓDŹ", "Minúsculas", {6}},
        {"Журнал", "Maiúsculas", {7}},
        {"ЖУРНАЛ", "Minúsculas", {7}},
        {"ЖУРНАЛ", "Idêntico", {}},
        {"straße", "Maiúsculas", {7}},
        {"STRAßE", "Minúsculas", {7}},
    };
    // A database whose character type is C as well: the server must fold every letter there too.
    const QStringList all = backends() << QStringLiteral("postgres-ctype-c");
    // The full set of cases runs on each backend, so any difference in folding shows up as a
    // failing row that names backend, word and mode.
    for (const QString &backend : all)
        for (const auto &c : cases)
            QTest::newRow(qPrintable(
                QStringLiteral("%1: %2 in %3").arg(backend, QString::fromUtf8(c.word), QString::fromUtf8(c.mode))))
                << backend << QString::fromUtf8(c.word) << QString::fromUtf8(c.mode) << c.codes;
}

// "Contendo" in the three letter-case modes: the word is folded as the column is, by the
// Unicode rule on both backends, and "Idêntico" matches only the letters as typed.
void TestLookups::letterCaseModesAgreeOnBothBackends()
{
    QFETCH(QString, backend);
    QFETCH(QString, word);
    QFETCH(QString, mode);
    QFETCH(QList<int>, codes);
    Erp erp(backend,
            {"Ação Pecuária", "AÇÃO RURAL", "norva", "NORVA", "Frigorífico Norva", "Ölmühle Łódź", "журнал Straße"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal2 dialog;
    // The mode is found by the button's label. The label may carry an ampersand for its shortcut
    // key, which is removed from the copy that text() returns, not from the button.
    for (QRadioButton *radio : {dialog.RadioMaiuscula, dialog.RadioMinuscula, dialog.RadioIdentico})
        if (radio->text().remove(QLatin1Char('&')) == mode)
            radio->setChecked(true);
    // An empty list is also a valid expectation: "ЖУРНАЛ" in "Idêntico" must find nothing, as the
    // stored word is in lower case.
    QList<int> found;
    whenShown(dialog, [&] {
        typeAndEnter(dialog, word);
        for (int r = 0; r < dialog.DataSource1->rowCount(); ++r)
            found.append(dialog.DataSource1->value(r, 0).toInt());
        key(dialog.DBGrid1, Qt::Key_Escape);
    });
    // The appended order makes the codes come out ascending; the comparison of the two lists
    // depends on their order.
    dialog.Open(kEmpresas + QStringLiteral(" order by codigo_empresa"), 1, 2, 1, pgWordSearch);
    QCOMPARE(found, codes);
}

void TestLookups::wrongColumnOrOrderFailsOnBothBackends_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("order");
    for (const QString &backend : backends()) {
        // The query's columns are codigo_empresa and razao_social, so CODIGO is close to a real
        // name but isn't one.
        QTest::newRow(qPrintable(backend + ": unknown column")) << backend << "CODIGO"
                                                                << "";
        // An empty column is what a search without a chosen field amounts to. It must fail as an
        // unknown name does.
        QTest::newRow(qPrintable(backend + ": no column chosen")) << backend << ""
                                                                  << "";
        QTest::newRow(qPrintable(backend + ": unknown order")) << backend << ""
                                                               << "NOME";
    }
}

// A name that is no column of the query is the database's error on both backends, never a
// string that silently matches nothing or an order silently ignored.
void TestLookups::wrongColumnOrOrderFailsOnBothBackends()
{
    QFETCH(QString, backend);
    QFETCH(QString, column);
    QFETCH(QString, order);
    Erp erp(backend, {"BOI"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    // The statement is built straight from LookupSql, without a dialog, so the exception comes
    // from the query and from no handler in between.
    db::Query query;
    QStringList entries = LookupSql::wrapped(kEmpresas, order);
    // With an order given, the condition is left out, so the error can only come from the order.
    // Otherwise the order is empty and the condition alone is at fault.
    if (order.isEmpty())
        entries = LookupSql::withCondition(entries, LookupSql::condition(column, LookupSql::LetterCase::Upper,
                                                                         QStringLiteral("Contendo"),
                                                                         QStringLiteral("B"), erp.erp.dialect(),
                                                                         erp.erp.handle()->foldingCollation()));
    query.setSql(entries);
    // SQLite may read a double-quoted name it doesn't know as a string, in which case the query
    // would open and find nothing. The test insists on a DatabaseError at open instead.
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, query.open());
}

void TestLookups::nulInsideWordIsRefused_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("refused");
    QTest::newRow("inside") << QStringLiteral("bo") + QChar(0) + QStringLiteral("i") << true;
    // The leading NUL would be trimmed, but the one between x and y remains, so the word is still
    // refused.
    QTest::newRow("alone") << QString(QChar(0)) + QStringLiteral("x") + QChar(0) + QStringLiteral("y") << true;
    QTest::newRow("at the end: trimmed as a control character") << QStringLiteral("boi") + QChar(0) << false;
}

// A NUL never reaches the statement: inside the word it is refused with a Portuguese
// message, at an end it goes with the other control characters.
void TestLookups::nulInsideWordIsRefused()
{
    QFETCH(QString, word);
    QFETCH(bool, refused);
    // No database is opened: the refusal happens while the text is being built, for either
    // dialect.
    for (const auto dialect : {db::Dialect::Sqlite, db::Dialect::Postgres}) {
        try {
            const QString condition = LookupSql::predicado(QStringLiteral("Contendo"), word, dialect);
            // Reaching this line means nothing was thrown, which is right only for words that
            // shouldn't be refused. The catch block checks the reverse, so neither outcome passes
            // by accident.
            QVERIFY2(!refused, qPrintable(condition));
            QVERIFY(!condition.contains(QChar(0)));
        } catch (const std::invalid_argument &e) {
            QVERIFY2(refused, e.what());
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("caractere nulo")));
        }
    }
}

void TestLookups::gridShowsDatesNumbersAndRowNumbers_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

// The grid of the fifth generation shows a date column as dd/mm/yyyy and a decimal column
// with the module's decimal comma on both backends (SQLite hands both over as other types),
// and its row-number column is wide enough for the largest row number.
void TestLookups::gridShowsDatesNumbersAndRowNumbers()
{
    QFETCH(QString, backend);
    // No companies are needed; the helper serves here just to prepare and attach the database.
    Erp erp(backend, {});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    // Twelve rows make the largest row number two digits wide. Day and amount follow i: 3 gives
    // '2024-01-03' and 3.5, while row 1 gets 76559.37, an amount with two decimals for the comma
    // check.
    for (int i = 1; i <= 12; ++i)
        erp.erp.exec(
            QStringLiteral("INSERT INTO norva_pec.ordem_compra_gado (id_ordem_compra_gado, data_abate) "
                           "VALUES (%1, '2024-01-%2'); "
                           "INSERT INTO norva_pec.acerto (id_acerto, id_ordem_compra_gado, valor_total_acerto) "
                           "VALUES (%1, %1, %3)")
                .arg(i)
                .arg(i, 2, 10, QLatin1Char('0'))
                .arg(i == 1 ? QStringLiteral("76559.37") : QStringLiteral("%1.5").arg(i)));
    TF_PesquisaGlobal5 dialog;
    QString date, value;
    int headerWidth = 0, widestNumber = 0;
    whenShown(dialog, [&] {
        // The text is taken from the grid's model, as the grid displays it, and not from the data
        // source's raw values. Columns count from 0 here, so 1 is the date and 2 the amount.
        date = dialog.DBGrid1->model()->index(0, 1).data().toString();
        value = dialog.DBGrid1->model()->index(0, 2).data().toString();
        const QHeaderView *rows = dialog.DBGrid1->verticalHeader();
        headerWidth = rows->width();
        // "12" is measured in the header's own font; the column must be wider than the bare
        // digits, so equality fails too.
        widestNumber = rows->fontMetrics().horizontalAdvance(QStringLiteral("12"));
        key(dialog.DBGrid1, Qt::Key_Escape);
    });
    // With pgSingle the rows are there without a search. The last argument orders them by id,
    // which puts the order of 1 January in row 0.
    dialog.Open(QStringLiteral("select o.id_ordem_compra_gado, o.data_abate, a.valor_total_acerto "
                               "from norva_pec.ordem_compra_gado o join norva_pec.acerto a "
                               "on a.id_ordem_compra_gado = o.id_ordem_compra_gado"),
                1, 0, 0, pgSingle, QStringLiteral("id_ordem_compra_gado"));
    QCOMPARE(date, QStringLiteral("01/01/2024"));
    QCOMPARE(value, QStringLiteral("76559,37"));
    QVERIFY2(headerWidth > widestNumber, qPrintable(QStringLiteral("%1 <= %2").arg(headerWidth).arg(widestNumber)));
}

void TestLookups::titleClickSortsAndKeepsCondition_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::titleClickSortsAndKeepsCondition()
{
    QFETCH(QString, backend);
    // By code the three matches read BOI C, BOI A, BOI B, so the expected order can't come about
    // without the click's sort.
    Erp erp(backend, {"BOI C", "VACA", "BOI A", "BOI B"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal5 dialog;
    QStringList order;
    whenShown(dialog, [&] {
        typeAndEnter(dialog, "boi");
        QHeaderView *header = dialog.DBGrid1->horizontalHeader();
        // A header receives its mouse events through its viewport. The point lies five pixels
        // inside section 1, razao_social, wherever that section currently starts.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        for (int r = 0; r < dialog.DataSource1->rowCount(); ++r)
            order << dialog.DataSource1->value(r, 1).toString();
        key(dialog.DBGrid1, Qt::Key_Escape);
    });
    dialog.Open(kEmpresas, 1, 2, 3, pgWordSearch, QStringLiteral("codigo_empresa"));
    // VACA would be a fourth entry if the reopening had dropped the search condition.
    QCOMPARE(order, (QStringList{"BOI A", "BOI B", "BOI C"}));
}

void TestLookups::firstGenerationTitleToggles_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::firstGenerationTitleToggles()
{
    QFETCH(QString, backend);
    Erp erp(backend, {"BOI", "VACA", "BEZERRO", "NOVILHA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal dialog;
    // The first generation gets its statement through Query and its options through members before
    // Open, which takes no arguments here. The statement carries its own :WordSearch parameter.
    dialog.Query.setSql(QStringList{"select codigo_empresa, razao_social", "  from norva_fis.empresa",
                                    " where razao_social like :WordSearch"});
    dialog.WordSearch = true;
    // Result fields count from 1, so Enter in the grid returns the name.
    dialog.ResultField = 2;
    QStringList texts, firsts;
    whenShown(dialog, [&] {
        QHeaderView *header = dialog.DBGrid1->horizontalHeader();
        // The names sort as BEZERRO, BOI, NOVILHA, VACA. The first row is therefore BEZERRO after
        // an ascending click and VACA after a descending one, and the third click must be
        // ascending again.
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, 5));
            texts << dialog.Query.sqlText();
            firsts << dialog.DataSource1->value(0, 1).toString();
        }
        key(dialog.DBGrid1, Qt::Key_Return);
    });
    // The last click left the ascending order, so Enter confirms BEZERRO, the first row.
    QCOMPARE(dialog.Open().toString(), QStringLiteral("BEZERRO"));
    QCOMPARE(firsts, (QStringList{"BEZERRO", "VACA", "BEZERRO"}));
    // The head before "where" keeps its own blank each time, so only the words are compared.
    const QString head = QStringLiteral(
        "select codigo_empresa, razao_social from norva_fis.empresa where razao_social like :WordSearch");
    QCOMPARE(texts.at(0).simplified(), head + " order by \"razao_social\" ASC /* ORDER ASC */");
    // The direction stands twice, in the clause and in the comment behind it, and both change
    // together. The previous order is replaced, not extended.
    QCOMPARE(texts.at(1).simplified(), head + " order by \"razao_social\" DESC /* ORDER DESC */");
    QCOMPARE(texts.at(2).simplified(), head + " order by \"razao_social\" ASC /* ORDER ASC */");
}

void TestLookups::firstGenerationCancelKeepsResults_data()
{
    emptyWordContendoMatchesAllNonNull_data();
}

void TestLookups::firstGenerationCancelKeepsResults()
{
    QFETCH(QString, backend);
    Erp erp(backend, {"BOI", "VACA"});
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    TF_PesquisaGlobal dialog;
    // This statement already ends in an order of its own, and the search has to work with it in
    // place.
    dialog.Query.setSql(QStringLiteral(
        "select codigo_empresa, razao_social from norva_fis.empresa where razao_social like :WordSearch order by 1"));
    dialog.WordSearch = true;
    dialog.ResultField = 1;
    whenShown(dialog, [&] {
        typeAndEnter(dialog, "vac");
        key(dialog.DBGrid1, Qt::Key_Return);
    });
    QCOMPARE(dialog.Open().toInt(), 2);
    // GetResults takes any column of the confirmed row, counted from 1, whatever ResultField names
    // as Open's own result.
    QCOMPARE(dialog.GetResults(2).toString(), QStringLiteral("VACA"));

    // The same dialog is opened a second time. The timer fires once per call, so the step has to
    // be queued again.
    whenShown(dialog, [&] { key(dialog.DBGrid1, Qt::Key_Escape); });
    QVERIFY(dialog.Open().isNull());
    // Cancelling returns null from Open but leaves the row confirmed earlier, so a caller must
    // judge by Open's value whether GetResults belongs to the latest choice.
    QCOMPARE(dialog.GetResults(1).toInt(), 2);
    QCOMPARE(dialog.GetResults(2).toString(), QStringLiteral("VACA"));
}

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
