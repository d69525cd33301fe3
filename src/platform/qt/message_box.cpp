#include "message_box.h"

#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QAbstractButton>

namespace fonika::qt {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void MessageBox::showMessage(std::string_view text, std::string_view caption) {
    QString body = qText(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, qText(caption), body, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // No Qt translation is loaded, so the button is named here: 确定, as a Chinese system names a
    // message box's OK button, and without the icon some styles give it (Windows draws none).
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(QStringLiteral("确定"));
        ok->setIcon(QIcon());
    }
    box.setWindowModality(Qt::NonModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
}

}  // namespace fonika::qt
