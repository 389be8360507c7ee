#include "TF_Erro.h"

#include "MensagemErro.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/ui/Abort.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

constexpr QStringView kStatements = u":/errors/";

// The database's blocks run whole or not at all: a failing statement takes back the
// effect of those before it.
void runBlock(const QStringList &names)
{
    db::Transaction block;
    for (const QString &name : names) {
        db::Query query(QStringLiteral("Data_Base"));
        query.setStatement(kStatements.toString() + name);
        query.exec();
    }
    block.commit();
}

// Shows the inconsistencies the database recorded, when there are any. The window is
// released once control is back in the event loop, whatever happened.
void showInconsistencies()
{
    auto *window = ui::createForm<TF_ProcessarContabilizacaoInconsistencia>();
    const auto release = qScopeGuard([window] {
        window->Q_Inconsistencia.close();
        window->deleteLater();
    });
    window->reabrir();
    if (!window->Q_Inconsistencia.isEmpty())
        window->exec();
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setStyleSheet(QStringLiteral("TF_Erro { background: white; border: 1px solid #1f4e9c; }"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("color: navy; background: white;"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Fechar1);

    connect(SpeedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);
    connect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

QString TF_Erro::textOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const db::DatabaseError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Falha desconhecida.");
    }
}

void TF_Erro::Translate(QObject *, const std::exception_ptr &failure)
{
    QString text = textOf(failure);
    if (text.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        try {
            runBlock({QStringLiteral("GravaInconsistencia")});
        } catch (...) {
            // Nothing was shown yet and the database that records the inconsistencies is
            // often the one that just failed: the user still learns what happened, in the
            // failure's own words.
            showUnworded(text, std::current_exception());
            exec();
            return;
        }
        try {
            handleAccountingFailure();
            return;
        } catch (const ui::Abort &) {
            throw;
        } catch (...) {
            // Clearing the inconsistencies failed: the user is told as of any other failure,
            // never through the accounting branch again.
            text = textOf(std::current_exception());
        }
    }
    try {
        sMensagemTecnica = text;
        showMessage(text);
    } catch (...) {
        // The database that words the message is often the one that just failed, its
        // connection gone: show the failure's own text.
        showUnworded(text, std::current_exception());
    }
    exec();
}

void TF_Erro::showUnworded(const QString &text, const std::exception_ptr &ownFailure)
{
    // The failures that take the database away (the server stopped, the session ended) are
    // exactly those it cannot word: the module has their sentences.
    const QString own = MensagemErro::semBanco(text);
    Memo1->setPlainText(own.isEmpty() ? text : own);
    sMensagemTecnica = text + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("Falha ao obter a mensagem do banco de dados: ") + textOf(ownFailure);
}

void TF_Erro::showMessage(const QString &text)
{
    QString message = MensagemErro::doBanco(text);
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(message);
}

void TF_Erro::handleAccountingFailure()
{
    std::exception_ptr showing;
    try {
        showInconsistencies();
    } catch (...) {
        showing = std::current_exception();
    }
    runBlock({QStringLiteral("ZeraInconsistencia"), QStringLiteral("LimpaInconsistencia")});
    if (showing)
        std::rethrow_exception(showing);
}

void TF_Erro::SpeedButton1Click()
{
    accept();
}

QString TF_Erro::informacoesTecnicas() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString memo = Memo1->toPlainText();
    memo.replace(QLatin1Char('\n'), crlf);
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + memo + crlf + crlf
           + QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::showEvent(QShowEvent *event)
{
    ui::WindowPlacement::centreOnScreen(this);
    QDialog::showEvent(event);
}
