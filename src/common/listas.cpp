/*
 * Opens read-only snapshot rowsets of the street, locality and taxpayer catalogs, each sorted by
 * name and then by code.
 */
#include "common/listas.h"

#include "core/basedatos.h"
#include "core/rowset.h"

namespace rvx {

std::shared_ptr<RowSet> ListaCalles(BaseDatos& bd) {
    return bd.abrirRowSet(QStringLiteral("SELECT * FROM [8264Call] ORDER BY cNomCalle, nCodCalle"), TipoRowSet::Snapshot);
}

std::shared_ptr<RowSet> ListaLocalidades(BaseDatos& bd) {
    return bd.abrirRowSet(QStringLiteral("SELECT * FROM [8264Loca] ORDER BY cNomLoc, nCodLoc"), TipoRowSet::Snapshot);
}

std::shared_ptr<RowSet> ListaContribuyentes(BaseDatos& bd, int tipo) {
    // Any tipo other than 1 selects 'D'.
    return bd.abrirRowSet(QStringLiteral("SELECT * FROM [8264Con] WHERE cTipoCont = ? ORDER BY cRazSoc, nCuit"), TipoRowSet::Snapshot,
                          {tipo == 1 ? QStringLiteral("I") : QStringLiteral("D")});
}

}  // namespace rvx
