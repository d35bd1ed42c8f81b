/*
 * Reads what the reprint dialogs need before loading the printing window: the contributor's name
 * and the period of the stored payment slip. Both queries take at most one row.
 */
#include "agentdecl/reimpresion.h"

#include "core/basedatos.h"

namespace rvx::reimpresion {

const QString kCuitInvalido = QStringLiteral("C.U.I.T. Inválido.");

QString RazonSocial(BaseDatos& bd, Cuit cuit) {
    // The first matching row is used, of any contributor type. With no row the scalar comes back
    // null and converts to an empty string.
    return bd.escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? LIMIT 1"), {cuit.columna()}).toString();
}

std::optional<VolanteGuardado> LeerVolanteGuardado(BaseDatos& bd, Cuit cuit) {
    // LIMIT 1 keeps a single payment row even if the contributor has several.
    const auto filas = bd.filas(QStringLiteral("SELECT p.nAno, p.nMes, c.cRazSoc FROM [8264Con] c "
                                               "INNER JOIN [8264Pagos] p ON p.nCuit = c.nCuit WHERE c.nCuit = ? LIMIT 1"),
                                {cuit.columna()});
    if (filas.isEmpty()) return std::nullopt;
    const auto& f = filas.first();
    return VolanteGuardado{f.value(0).toInt(), f.value(1).toInt(), f.value(2).toString()};
}

}  // namespace rvx::reimpresion
