#include "common/ventanas/frmPProveedores.h"

#include <cmath>

#include "common/listas.h"
#include "core/estado.h"

namespace rvx {

namespace {
SelectorLista::Definicion definicion() {
    SelectorLista::Definicion d;
    d.nombre = QStringLiteral("frmPProveedores");
    d.titulo = QStringLiteral("Proveedores");
    d.rotulo = QStringLiteral("[8264Proveedor]");
    d.columnas = {{QStringLiteral("nCuit"), QStringLiteral("C.U.I.T."), QStringLiteral("00-00000000-0"), 13},
                  {QStringLiteral("cRazSoc"), QStringLiteral("Razón Social"), QString(), 30}};
    d.avisoListaVacia = QStringLiteral("No hay Proveedores cargados.");
    d.temaAyuda = 53;
    return d;
}

// Un dato del domicilio tal como está guardado; el número de puerta, sin decimales ni exponente.
QString textoGuardado(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qlonglong(d));
    }
    return v.toString();
}
}  // namespace

frmPProveedores::frmPProveedores(QWidget* padre) : SelectorLista(definicion(), padre) {
    cargar([] { return ListaContribuyentes(bd(), 1); });
}

// Domicilio: calle, número, piso, departamento y barrio separados por un blanco. Los datos que faltan
// dejan su blanco igual, así quien lo lee recibe siempre las mismas separaciones.
QStringList frmPProveedores::valoresBloque(int fila) const {
    QStringList valores = SelectorLista::valoresBloque(fila);
    QStringList domicilio;
    for (const char* campo : {"cNomCalle", "nNroDom", "cPisoDom", "cDeptoDom", "cBarrioDom"})
        domicilio << textoGuardado(valorCampo(fila, QString::fromLatin1(campo)));
    valores << domicilio.join(QLatin1Char(' '));
    return valores;
}

}  // namespace rvx
