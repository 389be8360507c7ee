/*
 * Shows the module's message boxes. The public functions choose icon, caption and buttons and all
 * end in show, which builds a QMessageBox, translates its buttons, widens it to its caption and
 * blocks until the user answers. When an interceptor is set, show asks it instead and creates no
 * dialog. The interceptor is shared by the whole process.
 */
#include "MessageBoxes.h"

#include "WindowPlacement.h"

#include "platform/i18n/ModuleTranslator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace ui {

namespace {

// Must stay equal to the context written in the QT_TRANSLATE_NOOP entries below, or the lookup
// would not match the marked texts.
constexpr const char *Context = "MessageBoxes";

// The platform's own texts of the standard buttons; the module's catalogue replaces them
// only in the language whose table differs (Spanish).
struct ButtonText {
    QMessageBox::StandardButton button;
    // Serves both as the key for the translation and as the text that translateButtons compares
    // the result with.
    const char *text;
};
// QT_TRANSLATE_NOOP only marks the texts for extraction. They are looked up anew for every box,
// and a standard button missing from this table keeps Qt's own label.
constexpr ButtonText ButtonTexts[] = {
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageBoxes", "&Yes")},
    {QMessageBox::No, QT_TRANSLATE_NOOP("MessageBoxes", "&No")},
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("MessageBoxes", "OK")},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MessageBoxes", "Cancel")},
    {QMessageBox::Abort, QT_TRANSLATE_NOOP("MessageBoxes", "&Abort")},
    {QMessageBox::Retry, QT_TRANSLATE_NOOP("MessageBoxes", "&Retry")},
    {QMessageBox::Ignore, QT_TRANSLATE_NOOP("MessageBoxes", "&Ignore")},
    {QMessageBox::YesToAll, QT_TRANSLATE_NOOP("MessageBoxes", "Yes to &All")},
    {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("MessageBoxes", "N&o to All")},
    {QMessageBox::Help, QT_TRANSLATE_NOOP("MessageBoxes", "&Help")},
};

QString translated(const char *source)
{
    return i18n::ModuleTranslator::translate(Context, source);
}

void translateButtons(QMessageBox &box)
{
    for (const ButtonText &b : ButtonTexts) {
        // Null for a button that this box does not have, which is the case for most entries of the
        // table.
        QAbstractButton *button = box.button(b.button);
        const QString text = translated(b.text);
        // A result equal to the source counts as no translation, and the label that Qt gave the
        // button stays.
        if (button && text != QString::fromUtf8(b.text))
            button->setText(text);
    }
}
// The window manager draws the caption in its own title bar, which is as wide as the box: a
// short message under a long caption (".:: Processo Concluído ::.") would have it cut. The
// box is widened to the caption in a bold font, with room for the title bar's buttons.
void fitCaption(QMessageBox &box, const QString &caption)
{
    constexpr int TitleBarButtons = 110;
    QFont bold = box.font();
    bold.setBold(true);
    // A caption 200 pixels wide in bold asks for 200 + 110 = 310 pixels.
    const int wanted = QFontMetrics(bold).horizontalAdvance(caption) + TitleBarButtons;
    // Relies on QMessageBox arranging its parts in a grid; with another layout the box simply
    // keeps its normal width.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // QMessageBox works out its size from its layout, so the width has to come from an item inside
    // it. The spacer has no height, takes a new row after the last and spans all columns; the
    // layout owns it from here on.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

MessageBoxes::Interceptor &interceptor()
{
    // Empty until setInterceptor is called, and empty means real dialogs.
    static MessageBoxes::Interceptor recorder;
    return recorder;
}

QString applicationCaption()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Norva") : name;
}
} // namespace

void MessageBoxes::setInterceptor(Interceptor recorder)
{
    // Passing an empty function brings the real dialogs back.
    interceptor() = std::move(recorder);
}

QString MessageBoxes::framedCaption(const QString &word)
{
    return QStringLiteral(".:: %1 ::.").arg(word);
}

QMessageBox::StandardButton MessageBoxes::warning(QWidget *parent, const QString &text,
                                                  QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Warning, tr("Aviso"), text, buttons);
}

QMessageBox::StandardButton MessageBoxes::information(QWidget *parent, const QString &text,
                                                      QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Information, tr("Informação"), text, buttons);
}

QMessageBox::StandardButton MessageBoxes::confirmation(QWidget *parent, const QString &text,
                                                       QMessageBox::StandardButtons buttons)
{
    // With the default Yes and No, Escape or closing the box counts as No, as Qt takes the only
    // button of the No role for it.
    return show(parent, QMessageBox::Question, tr("Confirmação"), text, buttons);
}

QMessageBox::StandardButton MessageBoxes::error(QWidget *parent, const QString &text,
                                                QMessageBox::StandardButtons buttons)
{
    return show(parent, QMessageBox::Critical, tr("Erro"), text, buttons);
}

void MessageBoxes::plain(QWidget *parent, const QString &caption, const QString &text)
{
    // With OK as the only button there is nothing to choose, so the result is dropped.
    show(parent, QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageBoxes::show(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                               const QString &text, QMessageBox::StandardButtons buttons)
{
    // Checked before any widget is made. Shown carries no buttons, so the interceptor has to
    // choose an answer without knowing which were offered. It does get the caption after the
    // fallback to the application's name, as the dialog would show it.
    if (interceptor())
        return interceptor()(Shown{icon, caption.isEmpty() ? applicationCaption() : caption, text});
    // Qt centres a dialog over its parent's window, or on the screen when it has none.
    QMessageBox box(icon, caption.isEmpty() ? applicationCaption() : caption, text, buttons,
                    WindowPlacement::anchorFor(parent));
    translateButtons(box);
    // Takes the title from the box, so a caption that fell back to the application's name is
    // measured too.
    fitCaption(box, box.windowTitle());
    // Only standard buttons are ever added, so the value from exec is one of them and the cast
    // holds.
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton MessageBoxes::plain(QWidget *parent, const QString &caption, const QString &text,
                                                QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    // The caption is used as given; a caller that wants the frame applies framedCaption first.
    return show(parent, icon, caption, text, buttons);
}

} // namespace ui
