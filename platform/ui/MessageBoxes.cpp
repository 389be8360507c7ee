#include "MessageBoxes.h"

#include <QApplication>

namespace ui {

namespace {
MessageBoxes::Interceptor &interceptor()
{
    static MessageBoxes::Interceptor recorder;
    return recorder;
}

QString applicationCaption()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Norva") : name;
}
} // namespace

void MessageBoxes::setInterceptor(Interceptor recorder) { interceptor() = std::move(recorder); }

QString MessageBoxes::framedCaption(const QString &word)
{
    return QStringLiteral(".:: %1 ::.").arg(word);
}

QMessageBox::StandardButton MessageBoxes::warning(QWidget *parent, const QString &text,
                                                  QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Warning, QStringLiteral("Aviso"), text, buttons);
}

QMessageBox::StandardButton MessageBoxes::information(QWidget *parent, const QString &text,
                                                      QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Information, QStringLiteral("Informação"), text, buttons);
}

QMessageBox::StandardButton MessageBoxes::confirmation(QWidget *parent, const QString &text,
                                                       QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Question, QStringLiteral("Confirmação"), text, buttons);
}

void MessageBoxes::plain(QWidget *parent, const QString &caption, const QString &text)
{
    show(parent, QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageBoxes::show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                               const QString &text, QMessageBox::StandardButtons buttons)
{
    if (interceptor())
        return interceptor()(Shown{icon, caption.isEmpty() ? applicationCaption() : caption, text});
    QMessageBox box(icon, caption.isEmpty() ? applicationCaption() : caption, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace ui
