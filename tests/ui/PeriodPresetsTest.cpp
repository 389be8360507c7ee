// The period presets of the date fields: each preset against fixed days, the buttons in
// the calendar's foot in the module's three languages, and a click handing both dates on.
#include "platform/i18n/ModuleTranslator.h"
#include "platform/ui/DateField.h"
#include "platform/ui/PeriodPresets.h"
#include "platform/ui/PeriodPresetsRow.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using ui::PeriodPresets;
using Preset = PeriodPresets::Preset;
// Needed before Preset can be used as a column type in periods_data.
Q_DECLARE_METATYPE(Preset)

class PeriodPresetsTest : public QObject {
    Q_OBJECT
private slots:
    // The language outlives a single test, and buttonTexts leaves it at 2 or 3 after some rows.
    // Setting 1, Portuguese, after each row gives the next one a known start.
    void cleanup() { i18n::ModuleTranslator::setLanguage(1); }
    void periods_data();
    void periods();
    void buttonTexts_data();
    void buttonTexts();
    void clickHandsBothDatesOn();
};

void PeriodPresetsTest::periods_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // The three days sit where month arithmetic goes wrong: a day whose previous month is a 29-day
    // February, the first day of a year, and the last day of one.
    const QDate leap(2024, 3, 15);
    const QDate newYear(2025, 1, 1);
    const QDate monthEnd(2023, 12, 31);
    QTest::newRow("este mês, março") << Preset::EsteMes << leap << QDate(2024, 3, 1) << QDate(2024, 3, 31);
    QTest::newRow("este mês, 1º de janeiro") << Preset::EsteMes << newYear << QDate(2025, 1, 1) << QDate(2025, 1, 31);
    QTest::newRow("este mês, último dia") << Preset::EsteMes << monthEnd << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("mês passado, fevereiro bissexto")
        << Preset::MesPassado << leap << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("mês passado, virada do ano")
        << Preset::MesPassado << newYear << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("mês passado, novembro")
        << Preset::MesPassado << monthEnd << QDate(2023, 11, 1) << QDate(2023, 11, 30);
    // Today counts as one of the 30 days: 15 to 29 February is 15 days, and 1 to 15 March is
    // another 15. In the next row, 3 to 31 December gives 29 and 1 January the last one.
    QTest::newRow("30 dias, sobre fevereiro") << Preset::Ultimos30Dias << leap << QDate(2024, 2, 15) << leap;
    QTest::newRow("30 dias, virada do ano") << Preset::Ultimos30Dias << newYear << QDate(2024, 12, 3) << newYear;
    QTest::newRow("ano até hoje") << Preset::AnoAteHoje << leap << QDate(2024, 1, 1) << leap;
    // On 1 January the period shrinks to a single day, with both ends equal to today.
    QTest::newRow("ano até hoje, 1º de janeiro") << Preset::AnoAteHoje << newYear << newYear << newYear;
}

void PeriodPresetsTest::periods()
{
    QFETCH(Preset, preset);
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const PeriodPresets::Period p = PeriodPresets::period(preset, today);
    QCOMPARE(p.inicial, from);
    QCOMPARE(p.final_, to);
}

void PeriodPresetsTest::buttonTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("português") << 1 << QStringList{"Este mês", "Mês passado", "Últimos 30 dias", "Ano até hoje"};
    QTest::newRow("español") << 2 << QStringList{"Este mes", "Mes pasado", "Últimos 30 días", "Año hasta hoy"};
    QTest::newRow("english") << 3 << QStringList{"This month", "Last month", "Last 30 days", "Year to date"};
}

void PeriodPresetsTest::buttonTexts()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    // The language is set before the field is built, so the test covers the texts a new field
    // starts with, not a change of language on an existing one.
    i18n::ModuleTranslator::setLanguage(language);
    ui::DateField field;
    QStringList shown;
    // The texts are gathered in the order of PeriodPresets::All, so the expected lists must follow
    // that order too.
    for (const Preset preset : PeriodPresets::All)
        shown << field.presets()->button(preset)->text();
    QCOMPARE(shown, texts);
}

void PeriodPresetsTest::clickHandsBothDatesOn()
{
    ui::DateField field;
    QSignalSpy chosen(&field, &ui::DateField::periodChosen);
    field.presets()->button(Preset::MesPassado)->click();
    QCOMPARE(chosen.size(), 1);
    // The click works from the real current date, so the expected period is computed from it
    // rather than fixed. MesPassado depends only on the month, so both readings agree while they
    // fall in the same month.
    const PeriodPresets::Period expected = PeriodPresets::period(Preset::MesPassado, QDate::currentDate());
    QCOMPARE(chosen.at(0).at(0).toDate(), expected.inicial);
    QCOMPARE(chosen.at(0).at(1).toDate(), expected.final_);
}

// The field and its buttons are widgets, which need the full application object.
QTEST_MAIN(PeriodPresetsTest)
#include "PeriodPresetsTest.moc"
