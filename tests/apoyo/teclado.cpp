/*
 * Simulates keyboard input for widget tests: text is sent key by key, and the helpers make sure
 * the field has focus first, failing the test when focus does not arrive.
 */
#include "apoyo/teclado.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace prueba {

void escribir(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        // ASCII characters go as real key clicks; others, such as ñ, go as one key event that
        // carries only the character, with an unknown key code.
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void entrar(QWidget* w) {
    if (!w->hasFocus()) QTest::mouseClick(w, Qt::LeftButton);
    // The short wait lets the events that follow the click arrive before focus is checked.
    QTest::qWait(5);
    if (!w->hasFocus()) QTest::qFail(qPrintable(QStringLiteral("no se pudo entrar a %1").arg(w->objectName())), __FILE__, __LINE__);
}

void reemplazar(QLineEdit* campo, const QString& texto) {
    campo->setFocus(Qt::MouseFocusReason);
    if (QApplication::focusWidget() != campo)
        QTest::qFail(qPrintable(QStringLiteral("no se pudo entrar a %1").arg(campo->objectName())), __FILE__, __LINE__);
    // Select-all followed by Delete clears the field by keys, as a user would, instead of setting
    // the text directly.
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    escribir(campo, texto);
}

void escribirYSalir(QLineEdit* campo, const QString& texto) {
    reemplazar(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

}  // namespace prueba
