/*
 * A bar with a grouping combo box, a filter field and a status label, which tells its owner when
 * the listed rows must change. Typing restarts a single-shot timer; its timeout, a grouping
 * choice, Esc or Enter all end in changeNow(), which calls the one callback. The callback carries
 * no values, so the owner reads agrupamento() and filtro() back, then reports its progress through
 * the show methods.
 */
#include "PurchaseRowsBar.h"

#include "platform/i18n/ModuleLocale.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

PurchaseRowsBar::PurchaseRowsBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PurchaseRowsBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto *agrupar = new QLabel(tr("&Agrupar por:"), this);
    CB_Agrupar = new QComboBox(this);
    CB_Agrupar->setObjectName(QStringLiteral("CB_Agrupar"));
    // The order of these items is the order of the values of PurchaseRows::Agrupamento, because
    // agrupamento() casts the index straight to it.
    CB_Agrupar->addItems({tr("Nenhum"), tr("Vendedor"), tr("Empresa"), tr("Semana")});
    agrupar->setBuddy(CB_Agrupar);
    auto *filtrar = new QLabel(tr("&Filtrar:"), this);
    E_Filtro = new QLineEdit(this);
    E_Filtro->setObjectName(QStringLiteral("E_Filtro"));
    E_Filtro->setPlaceholderText(tr("Digite parte de qualquer coluna"));
    E_Filtro->setClearButtonEnabled(true);
    E_Filtro->setMinimumWidth(220);
    E_Filtro->installEventFilter(this);
    filtrar->setBuddy(E_Filtro);
    L_Situacao = new QLabel(this);
    L_Situacao->setObjectName(QStringLiteral("L_Situacao"));
    row->addWidget(agrupar);
    row->addWidget(CB_Agrupar);
    row->addSpacing(16);
    row->addWidget(filtrar);
    row->addWidget(E_Filtro, 1);
    row->addSpacing(16);
    row->addWidget(L_Situacao);

    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] { changeNow(); });
    // textEdited comes only from the user's editing, not from setText(); each edit restarts the
    // 150 ms, so a quickly typed word is applied once.
    connect(E_Filtro, &QLineEdit::textEdited, &m_pause, qOverload<>(&QTimer::start));
    connect(CB_Agrupar, &QComboBox::activated, this, [this] { changeNow(); });
}

PurchaseRows::Agrupamento PurchaseRowsBar::agrupamento() const
{
    return PurchaseRows::Agrupamento(CB_Agrupar->currentIndex());
}

QString PurchaseRowsBar::filtro() const
{
    return E_Filtro->text();
}

void PurchaseRowsBar::changeNow()
{
    // A pending timeout would report the same change a second time, for example when Enter follows
    // the last letter within the pause.
    m_pause.stop();
    if (m_changed)
        m_changed();
}

void PurchaseRowsBar::showListed(int listed, int all)
{
    const QLocale locale = i18n::ModuleLocale::locale();
    // A filter of blanks alone counts as no filter here, so only the total is shown.
    if (filtro().trimmed().isEmpty())
        L_Situacao->setText(all == 1 ? tr("1 linha") : tr("%1 linhas").arg(locale.toString(all)));
    else
        L_Situacao->setText(tr("%1 de %2 linhas").arg(locale.toString(listed), locale.toString(all)));
}

void PurchaseRowsBar::showArranging(double done)
{
    L_Situacao->setText(tr("Organizando as linhas… %1%").arg(int(done * 100)));
}

void PurchaseRowsBar::showReading(qint64 rows)
{
    L_Situacao->setText(tr("Lendo as compras… %1 linhas").arg(i18n::ModuleLocale::locale().toString(rows)));
}

bool PurchaseRowsBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != E_Filtro || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // With an empty field Esc is not consumed, so it keeps its usual effect in the window.
    if (key == Qt::Key_Escape && !E_Filtro->text().isEmpty()) {
        E_Filtro->clear();
        changeNow();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        changeNow();
        if (m_grid)
            m_grid->setFocus();
        // Consumed, since a line edit passes Enter on to its parent, where a dialog could press
        // its default button.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
