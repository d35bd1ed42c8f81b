#include "register/actividades.h"

#include <QHash>
#include <cmath>

#include "core/basedatos.h"
#include "register/domicilio.h"

namespace rvx::padron {

QList<CategoriaDelCatalogo> leerCatalogoActividades(BaseDatos& bd) {
    // Tres lecturas en lugar de una por categoría y otra por división: el orden es el mismo (el
    // guardado) y un catálogo de miles de actividades se lee en un instante.
    const auto categorias = bd.filas(QStringLiteral("SELECT cCategoria, tDescExten FROM Categorias ORDER BY rowid"));
    const auto divisiones =
        bd.filas(QStringLiteral("SELECT cCategoria, nDivCateg, tDescDivExten FROM DivisionCategorias ORDER BY rowid"));
    const auto actividades = bd.filas(QStringLiteral("SELECT nDivCateg, nCodRubro, cNomExtend FROM [8264Rub] ORDER BY rowid"));

    QHash<qint64, QList<ActividadDelCatalogo>> porDivision;
    for (const auto& a : actividades) {
        if (a.value(0).isNull()) continue;
        porDivision[domicilio::enteroGuardado(a.value(0))].append({domicilio::enteroGuardado(a.value(1)), a.value(2).toString()});
    }
    QHash<QString, QList<DivisionDelCatalogo>> porCategoria;
    for (const auto& d : divisiones) {
        const qint64 numero = domicilio::enteroGuardado(d.value(1));
        porCategoria[d.value(0).toString()].append({numero, d.value(2).toString(), {}});
    }

    QList<CategoriaDelCatalogo> arbol;
    arbol.reserve(categorias.size());
    for (const auto& c : categorias) {
        const QString codigo = c.value(0).toString();
        QList<DivisionDelCatalogo> suyas = porCategoria.value(codigo);
        // Cada actividad cuelga de una sola división: la primera con su número.
        for (DivisionDelCatalogo& d : suyas) d.actividades = porDivision.take(d.numero);
        arbol.append({codigo, c.value(1).toString(), suyas});
    }
    return arbol;
}

}  // namespace rvx::padron
