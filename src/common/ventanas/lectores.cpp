#include "common/ventanas/lectores.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <optional>

#include "common/ventanas/campos.h"
#include "core/traspaso.h"

namespace rvx {

namespace {

// Los valores del bloque con ese rótulo, si el canal lo tiene: la línea del rótulo primero y después
// exactamente "cantidad" valores separados por CR (el último llega hasta el final, con sus blancos).
// El bloque tiene que empezar con su rótulo: un rótulo que aparece dentro de un valor de otro bloque
// (una razón social, por ejemplo) no es un bloque.
std::optional<QStringList> bloque(const QString& rotulo, int cantidad) {
    const QString texto = leerTraspaso();
    const QString inicio = rotulo + QLatin1Char('\r');
    if (!texto.startsWith(inicio)) return std::nullopt;
    QStringList valores;
    qsizetype desde = inicio.size();
    for (int i = 0; i < cantidad - 1; ++i) {
        const qsizetype fin = texto.indexOf(QLatin1Char('\r'), desde);
        if (fin < 0) return std::nullopt;
        valores << texto.mid(desde, fin - desde);
        desde = fin + 1;
    }
    valores << texto.mid(desde);
    return valores;
}

template <class Campo>
bool leerContribuyente(QLineEdit* cuit, Campo* nombre) {
    const auto v = bloque(QStringLiteral("[8264Con]"), 2);
    if (!v) return false;
    AsignarTextoMascara(cuit, v->at(0));
    if (nombre) nombre->setText(v->at(1));
    limpiarTraspaso();
    return true;
}

}  // namespace

bool LeerCalle(QLineEdit* codigo, QLineEdit* nombre) {
    const auto v = bloque(QStringLiteral("[8264Calles]"), 2);
    if (!v) return false;
    AsignarTextoMascara(codigo, v->at(0));
    if (nombre) nombre->setText(v->at(1));
    limpiarTraspaso();
    return true;
}

bool LeerLocalidad(QLineEdit* codigo, QLabel* nombre, QLabel* codigoPostal, QLabel* provincia) {
    const auto v = bloque(QStringLiteral("[8264Localidades]"), 4);
    if (!v) return false;
    AsignarTextoMascara(codigo, v->at(0));
    if (nombre) nombre->setText(v->at(1));
    if (codigoPostal) codigoPostal->setText(v->at(2));
    if (provincia) provincia->setText(v->at(3));
    limpiarTraspaso();
    return true;
}

bool LeerContribuyente(QLineEdit* cuit, QLabel* nombre) { return leerContribuyente(cuit, nombre); }
bool LeerContribuyente(QLineEdit* cuit, QLineEdit* nombre) { return leerContribuyente(cuit, nombre); }

bool LeerProveedor(QLineEdit* cuit, QLineEdit* nombre, QLineEdit* domicilio) {
    const auto v = bloque(QStringLiteral("[8264Proveedor]"), 3);
    if (!v) return false;
    AsignarTextoMascara(cuit, v->at(0));
    if (nombre) nombre->setText(v->at(1));
    if (domicilio) domicilio->setText(v->at(2));
    limpiarTraspaso();
    return true;
}

}  // namespace rvx
