#include "common/ventanas/vigiafoco.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include "common/ventanas/campos.h"

namespace rvx {

namespace {

// Mientras corre una entrada o una salida, los cambios de foco que provoca no cuentan para nadie.
bool ocupado = false;
const char* const kSalida = "rvxSalida";

bool dentro(const QList<QPointer<QWidget>>& lista, const QWidget* w) {
    for (const auto& p : lista)
        if (p && (p == w || p->isAncestorOf(w))) return true;
    return false;
}

}  // namespace

VigiaFoco::VigiaFoco(QWidget* ambito, Entrada entrar, Salida salir, bool seleccionar)
    : QObject(ambito), ambito_(ambito), entrar_(std::move(entrar)), salir_(std::move(salir)), seleccionar_(seleccionar) {
    connect(qApp, &QApplication::focusChanged, this, &VigiaFoco::cambioFoco);
}

VigiaFoco::~VigiaFoco() {
    // Al destruirse los controles cambia el foco: el ámbito ya a medio desarmar no debe atenderlo.
    disconnect(qApp, nullptr, this, nullptr);
}

void VigiaFoco::MarcarSalida(QWidget* control) { control->setProperty(kSalida, true); }
void VigiaFoco::sinSeleccionar(QWidget* contenedor) { sinSeleccion_.append(contenedor); }

bool VigiaFoco::enAmbito(const QWidget* w) const { return w && (w == ambito_ || ambito_->isAncestorOf(w)); }

void VigiaFoco::cambioFoco(QWidget* anterior, QWidget* actual) {
    if (ocupado || !actual || actual->window() != ambito_->window()) return;
    const bool desdeLaVentana = anterior && anterior != actual && anterior->window() == actual->window();
    if (desdeLaVentana && enAmbito(anterior) && !actual->property(kSalida).toBool()) {
        {
            const QScopedValueRollback<bool> marca(ocupado, true);
            if (salir_) salir_(anterior, actual);
        }
        // La salida puede haber llevado el foco a otro control (el del error, el siguiente).
        actual = QApplication::focusWidget();
        if (!actual || actual->window() != ambito_->window()) return;
    }
    if (enAmbito(actual) && (desdeLaVentana || actual != ultimoEntrado_)) entrarA(actual);
}

void VigiaFoco::entrarA(QWidget* campo) {
    ultimoEntrado_ = campo;
    if (auto* c = qobject_cast<QLineEdit*>(campo); c && seleccionar_ && !dentro(sinSeleccion_, c)) {
        // Después del clic que lo trajo, que pone el cursor donde cayó.
        QTimer::singleShot(0, c, [c] {
            if (c->hasFocus()) SeleccionarTexto(c);
        });
    }
    const QScopedValueRollback<bool> marca(ocupado, true);
    if (entrar_) entrar_(campo);
}

}  // namespace rvx
