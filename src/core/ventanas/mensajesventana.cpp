/*
 * Shows each program message as a modal QMessageBox and turns the button the user pressed back
 * into a Respuesta. mostrar translates the Mensaje piece by piece: the icon through iconoCaja, the
 * ordered button set through respuestasDe, and each button's Qt role and Spanish caption through
 * botonDe. It then runs the box and looks up the pressed button in its own list.
 * instalarMensajesVentana registers one function-static instance with setServicioMensajes, and
 * that instance lives until the program exits.
 */
#include "core/ventanas/mensajesventana.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "core/ventanas/ayuda.h"

namespace rvx {

namespace {
QMessageBox::Icon iconoCaja(Icono i) {
    switch (i) {
    case Icono::Ninguno: return QMessageBox::NoIcon;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Exclamacion: return QMessageBox::Warning;
    case Icono::Critico: return QMessageBox::Critical;
    }
    // Reached only if the Icono holds a value outside the listed cases.
    return QMessageBox::NoIcon;
}

// Los botones en el orden en que se muestran; el primero es el botón por omisión.
std::vector<Respuesta> respuestasDe(Botones b) {
    switch (b) {
    case Botones::Aceptar: return {Aceptar};
    case Botones::AceptarCancelar: return {Aceptar, Cancelar};
    case Botones::AbortarReintentarIgnorar: return {Abortar, Reintentar, Ignorar};
    case Botones::SiNoCancelar: return {Si, No, Cancelar};
    case Botones::SiNo: return {Si, No};
    case Botones::ReintentarCancelar: return {Reintentar, Cancelar};
    }
    // Like the icon fallback, this is reached only for a value outside the listed cases; every
    // listed case returns at least one answer.
    return {Aceptar};
}

// The caption replaces the standard button's own text, so the box shows these words whatever
// translation Qt has loaded.
std::pair<QMessageBox::StandardButton, QString> botonDe(Respuesta r) {
    switch (r) {
    case Aceptar: return {QMessageBox::Ok, QStringLiteral("Aceptar")};
    case Cancelar: return {QMessageBox::Cancel, QStringLiteral("Cancelar")};
    case Abortar: return {QMessageBox::Abort, QStringLiteral("Anular")};
    case Reintentar: return {QMessageBox::Retry, QStringLiteral("Reintentar")};
    case Ignorar: return {QMessageBox::Ignore, QStringLiteral("Omitir")};
    case Si: return {QMessageBox::Yes, QStringLiteral("Sí")};
    case No: return {QMessageBox::No, QStringLiteral("No")};
    }
    return {QMessageBox::Ok, QStringLiteral("Aceptar")};
}
}  // namespace

Respuesta MensajesVentana::mostrar(const Mensaje& m) {
    // A modal widget comes first so the box stacks above an open dialog instead of behind it. With
    // no active window at all, the box has no parent.
    QWidget* padre = QApplication::activeModalWidget();
    if (!padre) padre = QApplication::activeWindow();
    QMessageBox caja(padre);
    caja.setWindowTitle(m.titulo.isEmpty() ? kTituloAplicacion : m.titulo);
    caja.setIcon(iconoCaja(m.icono));
    // Plain text keeps characters such as < or & literal, so they are not read as markup.
    caja.setTextFormat(Qt::PlainText);
    QString texto = m.texto;
    // A bare carriage return becomes a line break, and a "\r\n" pair becomes two: "A\r\nB" shows
    // as "A", a blank line, then "B".
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    caja.setText(texto);

    // clickedButton only returns a QAbstractButton, so each added button is paired with its answer
    // to map the click back.
    std::vector<std::pair<QAbstractButton*, Respuesta>> botones;
    for (Respuesta r : respuestasDe(m.botones)) {
        const auto [estandar, titulo] = botonDe(r);
        QPushButton* b = caja.addButton(estandar);
        b->setText(titulo);
        // Las preguntas se contestan también con la inicial, como en todo el programa.
        if (r == Si) b->setShortcut(QKeySequence(Qt::Key_S));
        if (r == No) b->setShortcut(QKeySequence(Qt::Key_N));
        botones.emplace_back(b, r);
    }
    // This is safe because respuestasDe never returns an empty list, so front() always exists.
    caja.setDefaultButton(qobject_cast<QPushButton*>(botones.front().first));
    // Esc y el cierre de la ventana dan la respuesta que no borra ni sigue adelante.
    const Respuesta segura = respuestaSegura(m.botones);
    for (const auto& [b, r] : botones)
        if (r == segura) caja.setEscapeButton(b);

    // A topic of zero or less means no help button and no help topic for the box.
    if (m.temaAyuda > 0) {
        asignarTemaAyuda(&caja, m.temaAyuda);
        auto* ayuda = new QPushButton(QStringLiteral("Ayuda"));
        ayuda->setObjectName(QStringLiteral("cmdAyuda"));
        ayuda->setAutoDefault(false);
        caja.addButton(ayuda, QMessageBox::HelpRole);
        // La caja se cierra con cualquier botón de su fila; este solo tiene que abrir la ayuda.
        if (auto* fila = caja.findChild<QDialogButtonBox*>()) QObject::disconnect(ayuda, &QAbstractButton::clicked, fila, nullptr);
        // The lambda holds the box by reference; clicks can only arrive while exec is running, and
        // the box is still on the stack then.
        QObject::connect(ayuda, &QAbstractButton::clicked, &caja, [&caja] { abrirAyudaDe(&caja); });
    }

    caja.exec();
    const QAbstractButton* pulsado = caja.clickedButton();
    for (const auto& [b, r] : botones)
        if (b == pulsado) return r;
    // This is reached when the box closes through a button not in the list (the help button) or
    // without any button.
    return segura;
}

// The instance is built on the first call only, so later calls register the same object again.
void instalarMensajesVentana() {
    static MensajesVentana ventanas;
    setServicioMensajes(&ventanas);
}

}  // namespace rvx
