// connectGuarded: a handler bound to a signal runs with the signal's arguments, its failure
// reaches the installed presenter once (Abort never), and the binding ends with the form.
#include "platform/ui/Abort.h"
#include "platform/ui/ConnectGuarded.h"

#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

class Sender : public QObject {
    Q_OBJECT
signals:
    void fired(int value, const QString &text);
};

enum class Outcome { Returns, Throws, Aborts };

class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(Outcome outcome) : m_outcome(outcome) {}

    void withoutArguments() { finish(QStringLiteral("none")); }
    void withFirstArgument(int value) { finish(QString::number(value)); }
    // This is the one handler with a result, so binding it also covers a slot that does not return
    // void. The arguments 7 and "sete" are recorded as "7sete".
    bool withBothArguments(int value, const QString &text) { return finish(QString::number(value) + text); }

    QStringList calls;

private:
    // The call is recorded before the outcome is acted on, so a handler that throws still leaves
    // proof that it ran. That is why the "failure" row can expect "7" in calls along with one
    // presented failure.
    bool finish(const QString &call)
    {
        calls << call;
        if (m_outcome == Outcome::Throws)
            throw std::runtime_error("falhou");
        if (m_outcome == Outcome::Aborts)
            throw ui::Abort();
        return true;
    }

    Outcome m_outcome;
};

enum class Binding { NoArguments, FirstArgument, BothArguments, Body };

void bind(Binding binding, Sender *sender, Form *form)
{
    switch (binding) {
    case Binding::NoArguments:
        ui::connectGuarded(sender, &Sender::fired, form, &Form::withoutArguments);
        break;
    case Binding::FirstArgument:
        ui::connectGuarded(sender, &Sender::fired, form, &Form::withFirstArgument);
        break;
    case Binding::BothArguments:
        ui::connectGuarded(sender, &Sender::fired, form, &Form::withBothArguments);
        break;
    case Binding::Body:
        // The form is passed as context as well as captured. The capture is a bare pointer, so the
        // binding has to end with the context object or the body would call into a destroyed form.
        ui::connectGuarded(sender, &Sender::fired, form, [form] { form->withoutArguments(); });
        break;
    }
}

} // namespace

// addColumn and QFETCH need both enums as metatypes. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Binding)
Q_DECLARE_METATYPE(Outcome)

class ConnectGuardedTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handlerRunsGuarded_data();
    void handlerRunsGuarded();
    void bindingEndsWithTheForm();

private:
    QStringList m_presented;
};

void ConnectGuardedTest::init()
{
    m_presented.clear();
    // The presenter captures this and writes to m_presented, so cleanup uninstalls it after each
    // row. Clearing the list first keeps one row's failures out of the next.
    ui::GuardedHandler::install([this](std::exception_ptr failure) {
        try {
            // An exception_ptr cannot be read directly; rethrowing it is how the message is
            // reached.
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            m_presented << QString::fromUtf8(e.what());
        }
    });
}

void ConnectGuardedTest::cleanup()
{
    ui::GuardedHandler::uninstall();
}

void ConnectGuardedTest::handlerRunsGuarded_data()
{
    QTest::addColumn<Binding>("binding");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("presented");
    QTest::newRow("no arguments") << Binding::NoArguments << Outcome::Returns << "none" << 0;
    QTest::newRow("first argument") << Binding::FirstArgument << Outcome::Returns << "7" << 0;
    QTest::newRow("both arguments, a result") << Binding::BothArguments << Outcome::Returns << "7sete" << 0;
    QTest::newRow("body") << Binding::Body << Outcome::Returns << "none" << 0;
    QTest::newRow("failure") << Binding::FirstArgument << Outcome::Throws << "7" << 1;
    QTest::newRow("failure in a body") << Binding::Body << Outcome::Throws << "none" << 1;
    QTest::newRow("abort is silent") << Binding::NoArguments << Outcome::Aborts << "none" << 0;
}

void ConnectGuardedTest::handlerRunsGuarded()
{
    QFETCH(Binding, binding);
    QFETCH(Outcome, outcome);
    QFETCH(QString, call);
    QFETCH(int, presented);
    Sender sender;
    Form form(outcome);
    bind(binding, &sender, &form);
    emit sender.fired(7, QStringLiteral("sete"));
    QCOMPARE(form.calls, QStringList{call});
    // The list constructor takes a size and a value, so 0 gives an empty list and 1 gives one
    // "falhou". One comparison thus checks both how often the presenter ran and with what text.
    QCOMPARE(m_presented, QStringList(presented, QStringLiteral("falhou")));
}

// The form is set to throw, so a binding that outlived it and still ran would show up as a
// presented "falhou". A member binding and a lambda binding are both made, since each has its own
// way of reaching the form.
void ConnectGuardedTest::bindingEndsWithTheForm()
{
    Sender sender;
    auto form = std::make_unique<Form>(Outcome::Throws);
    bind(Binding::NoArguments, &sender, form.get());
    bind(Binding::Body, &sender, form.get());
    form.reset();
    emit sender.fired(1, QString());
    QVERIFY(m_presented.isEmpty());
}

QTEST_GUILESS_MAIN(ConnectGuardedTest)
#include "ConnectGuardedTest.moc"
