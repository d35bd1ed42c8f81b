#include "common/ventanas/campos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include "common/importes.h"
#include "common/validacion.h"

namespace rvx {

void SeleccionarTexto(QLineEdit* campo) {
    if (!campo) return;
    // En un campo con máscara lo que se ve (con blancos y separadores) es más largo que text().
    campo->setSelection(0, int(campo->displayText().size()));
}

void SeleccionarHastaLargo(QLineEdit* campo) {
    if (campo) campo->setSelection(0, campo->maxLength());
}

void AsignarTextoMascara(QLineEdit* campo, const QString& texto) {
    if (!campo) return;
    const QString mascara = campo->inputMask();
    campo->setInputMask(QString());
    campo->setText(texto);
    campo->setInputMask(mascara);
}

void EnfocarPrimerCampo(QWidget* contenedor) {
    for (QWidget* w = contenedor->nextInFocusChain(); w && w != contenedor; w = w->nextInFocusChain()) {
        if (!contenedor->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(contenedor)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void SoloMayusculas(QLineEdit* campo) {
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& texto) {
        const QString mayusculas = texto.toUpper();
        if (mayusculas == texto) return;
        const int cursor = campo->cursorPosition();
        campo->setText(mayusculas.left(campo->maxLength()));
        campo->setCursorPosition(cursor);
    });
}

namespace {

// Espera con el bucle de eventos andando, para que el color se vea.
void esperar(int ms) {
    if (!QCoreApplication::instance()) return;
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void SenalarError(QWidget* campo) {
    const QPointer<QWidget> w(campo);
    if (!w) return;
    // Un campo sin paleta propia debe volver a heredar la de su ventana, no quedarse con una copia.
    const bool propia = w->testAttribute(Qt::WA_SetPalette);
    const QPalette original = w->palette();
    QPalette rojo = original;
    rojo.setColor(QPalette::Base, QColor(255, 0, 0));
    for (int i = 0; i < 2; ++i) {
        w->setPalette(rojo);
        esperar(100);
        if (!w) return;
        w->setPalette(propia ? original : QPalette());
        esperar(100);
        if (!w) return;
    }
    w->setFocus(Qt::OtherFocusReason);
}

FiltroTeclaDecimal* FiltroTeclaDecimal::instalar(QLineEdit* campo, bool conSigno) {
    auto* filtro = new FiltroTeclaDecimal(campo, conSigno);
    campo->installEventFilter(filtro);
    return filtro;
}

FiltroTeclaDecimal::FiltroTeclaDecimal(QObject* padre, bool conSigno) : QObject(padre), conSigno_(conSigno) {}

bool FiltroTeclaDecimal::eventFilter(QObject* objeto, QEvent* evento) {
    if (reenviando_ || evento->type() != QEvent::KeyPress) return false;
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (!campo) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString escrito = tecla->text();
    if (escrito.isEmpty() || (escrito.size() == 1 && escrito[0].category() == QChar::Other_Control)) return false;
    if (escrito.size() != 1) return true;

    // Lo seleccionado se reemplaza con la tecla: un separador que está en la selección no cuenta.
    QString queda = campo->text();
    if (campo->hasSelectedText() && campo->inputMask().isEmpty())
        queda.remove(campo->selectionStart(), campo->selectionLength());
    // La tecla del símbolo decimal del usuario (la coma, con el formato argentino) vale lo mismo que
    // el punto: nunca se pierde en silencio dejando "3,5" convertido en 35.
    if (conSigno_ && escrito[0] == u'-')
        return queda.contains(u'-') || (campo->hasSelectedText() ? campo->selectionStart() : campo->cursorPosition()) != 0;
    const QChar pulsada = escrito[0] == SimboloDecimal() ? QChar(u'.') : escrito[0];
    const QChar aceptada = FiltrarTeclaDecimal(queda, pulsada);
    if (aceptada.isNull()) return true;
    if (aceptada == escrito[0]) return false;

    // El punto pasa a ser el símbolo decimal: se entrega al campo una tecla con ese carácter, para que
    // la edición (deshacer, señales de texto editado) sea la de una tecla escrita.
    QKeyEvent reemplazo(QEvent::KeyPress, int(aceptada.toUpper().unicode()), tecla->modifiers(), QString(aceptada),
                        tecla->isAutoRepeat(), tecla->count());
    const QScopedValueRollback<bool> marca(reenviando_, true);
    QCoreApplication::sendEvent(campo, &reemplazo);
    return true;
}

void MostrarImportePlano(QLineEdit* campo) {
    const auto v = LeerImporte(campo->text());
    if (!v) return;
    campo->setText(QLocale().toString(*v, 'f', 2));
    PintarSigno(campo, 0);
}

double FormatearImporte(QLineEdit* campo) {
    const double v = ValorImporte(campo);
    MostrarImporte(campo, v);
    return v;
}

double ValorImporte(const QLineEdit* campo) { return LeerImporte(campo->text()).value_or(0); }

void MostrarImporte(QWidget* control, double valor) {
    const QString texto = FormatoImporte(valor);
    if (auto* campo = qobject_cast<QLineEdit*>(control)) campo->setText(texto);
    else if (auto* rotulo = qobject_cast<QLabel*>(control)) rotulo->setText(texto);
    PintarSigno(control, valor);
}

void PintarSigno(QWidget* control, double valor) {
    QPalette p = control->palette();
    const QColor color = valor < 0 ? QColor(255, 0, 0) : QApplication::palette(control).color(QPalette::ButtonText);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    control->setPalette(p);
}

bool EnterComoTab(QWidget* dialogo, QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    if (auto* boton = qobject_cast<QPushButton*>(dialogo->focusWidget())) {
        boton->click();
    } else {
        // Un Tab sintético recorre la cadena de foco igual que el teclado.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(dialogo, &tab);
    }
    e->accept();
    return true;
}

}  // namespace rvx
