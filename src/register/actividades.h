#pragma once
// El catálogo de actividades como árbol: categorías (tabla Categorias), sus divisiones
// (DivisionCategorias) y las actividades de cada división (8264Rub), en el orden en que están
// guardadas. Sin widgets: el selector de actividades arma su árbol con esto.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace rvx {
class BaseDatos;
}

namespace rvx::padron {

struct ActividadDelCatalogo {
    qint64 codigo = 0;
    QString nombre;  // cNomExtend
};

struct DivisionDelCatalogo {
    qint64 numero = 0;
    QString nombre;
    QList<ActividadDelCatalogo> actividades;
};

struct CategoriaDelCatalogo {
    QString codigo;  // una letra: no es un número
    QString nombre;
    QList<DivisionDelCatalogo> divisiones;
};

// Todo el catálogo. Las actividades sin división, o de una división que no está en el catálogo de
// divisiones, no tienen dónde colgar y no aparecen.
QList<CategoriaDelCatalogo> leerCatalogoActividades(BaseDatos& bd);

}  // namespace rvx::padron
