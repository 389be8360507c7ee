// Two-phase creation: whatever the base form, FormCreate runs once, after the most-derived
// constructor, so it sees the derived class's own members and bindings; a FormCreate that
// throws leaves no form behind.
#include "forms/TF_Consult_Form5.h"
#include "forms/TF_Single_Form5.h"
#include "platform/ui/CreateForm.h"
#include "report_framework/TF_Print_Form5.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Records each FormCreate with whether the derived constructor had finished by then.
template <class Base>
class Probe : public Base {
public:
    explicit Probe(QWidget *parent = nullptr) : Base(parent) { constructed = true; }

    void FormCreate() override
    {
        Base::FormCreate();
        creations << constructed;
    }

    bool constructed = false;
    QList<bool> creations;
};

// A form whose FormCreate fails, as one whose statements fail would; counts its destructions.
class Failing : public TF_Single_Form5 {
public:
    explicit Failing(QWidget *parent = nullptr) : TF_Single_Form5(parent) { ++alive; }
    ~Failing() override { --alive; }
    void FormCreate() override
    {
        TF_Single_Form5::FormCreate();
        throw std::runtime_error("FormCreate failed");
    }
    static inline int alive = 0;
};

} // namespace

class TestFormCreation : public QObject {
    Q_OBJECT
private slots:
    void formCreateRunsOnceAfterConstruction_data();
    void formCreateRunsOnceAfterConstruction();
    void failedFormCreateLeavesNoForm_data();
    void failedFormCreateLeavesNoForm();
};

void TestFormCreation::formCreateRunsOnceAfterConstruction_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("TF_Single_Form5") << "TF_Single_Form5";
    QTest::newRow("TF_Consult_Form5") << "TF_Consult_Form5";
    QTest::newRow("TF_Print_Form5") << "TF_Print_Form5";
}

void TestFormCreation::formCreateRunsOnceAfterConstruction()
{
    QFETCH(QString, base);
    QList<bool> creations;
    if (base == QLatin1String("TF_Single_Form5"))
        creations = std::unique_ptr<Probe<TF_Single_Form5>>(ui::createForm<Probe<TF_Single_Form5>>())->creations;
    else if (base == QLatin1String("TF_Consult_Form5"))
        creations = std::unique_ptr<Probe<TF_Consult_Form5>>(ui::createForm<Probe<TF_Consult_Form5>>())->creations;
    else
        creations = std::unique_ptr<Probe<TF_Print_Form5>>(ui::createForm<Probe<TF_Print_Form5>>())->creations;
    QCOMPARE(creations, QList<bool>{true});
}

void TestFormCreation::failedFormCreateLeavesNoForm_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::newRow("top-level") << false;
    QTest::newRow("child of a window") << true;
}

void TestFormCreation::failedFormCreateLeavesNoForm()
{
    QFETCH(bool, withParent);
    QWidget owner;
    const qsizetype topLevelsBefore = QApplication::topLevelWidgets().size();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ui::createForm<Failing>(withParent ? &owner : nullptr));
    QCOMPARE(Failing::alive, 0);
    QCOMPARE(owner.findChildren<Failing *>().size(), 0);
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevelsBefore);
}

QTEST_MAIN(TestFormCreation)
#include "tst_form_creation.moc"
