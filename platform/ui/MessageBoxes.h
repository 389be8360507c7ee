#pragma once

#include "platform/i18n/ModuleTranslator.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// The two kinds of message the module shows itself: the platform dialog with an icon and
// standard buttons, and the plain box with a framed caption like ".:: Advertência ::.".
class MessageBoxes {
    COMPRAS_TR_FUNCTIONS(MessageBoxes)

public:
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton information(QWidget *parent, const QString &text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton confirmation(QWidget *parent, const QString &text,
                                                    QMessageBox::StandardButtons buttons
                                                    = QMessageBox::Yes | QMessageBox::No);
    static QMessageBox::StandardButton error(QWidget *parent, const QString &text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static void plain(QWidget *parent, const QString &caption, const QString &text);
    // A plain box with an icon and buttons of its own (".:: Processo Concluído ::." asking Yes/No).
    static QMessageBox::StandardButton plain(QWidget *parent, const QString &caption, const QString &text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

    // ".:: Advertência ::." from "Advertência".
    static QString framedCaption(const QString &word);

    // Tests replace the modal dialogs by a recorder; production never sets it.
    struct Shown {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };
    using Interceptor = std::function<QMessageBox::StandardButton(const Shown &)>;
    static void setInterceptor(Interceptor interceptor);

private:
    static QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                            const QString &text, QMessageBox::StandardButtons buttons);
};

} // namespace ui
