#pragma once

#include <QDialog>
#include <exception>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The one place where failures that escape a handler are shown. The ERP's database words
// the message; the raw text stays available as technical information for the clipboard.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // Installed as the application-wide failure handler; returns when the user closed the window.
    void Translate(QObject *sender, const std::exception_ptr &failure);

    QString sMensagemTecnica;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // The clipboard text of "Copiar informações técnicas".
    QString informacoesTecnicas() const;

    // How a failure's raw text is read (the database's own text for database failures).
    static QString textOf(const std::exception_ptr &failure);

public slots:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    // The presenter opens centred on the screen, whichever window failed.
    void showEvent(QShowEvent *event) override;

private:
    void showMessage(const QString &text);
    void showUnworded(const QString &text, const std::exception_ptr &ownFailure);
    void handleAccountingFailure();
};
