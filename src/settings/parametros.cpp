/*
 * Maps the first row of the preferences table to Preferencias and back. leerPreferencias picks the
 * row with the lowest rowid and guardarPreferencias updates the row whose rowid is min(rowid), so
 * both act on the same row even if the table holds several. LeerParametros wraps the read for
 * callers that only need the modules, turning an ErrorBD into a message. The two currency helpers
 * convert between what the user types and the stored value with kDecimalesMoneda decimals.
 */
#include "settings/parametros.h"

#include "common/importes.h"
#include "core/basedatos.h"
#include "core/estado.h"
#include "core/mensajes.h"

namespace rvx {

namespace {

// The column order fixes the indices read in leerPreferencias: 0 to 3 are the module flags, 4 the
// surcharge and 5 the administrative charge.
const QString kLeer = QStringLiteral(
    "SELECT [8264Pref].lBoleta2044, [8264Pref].lRetYPer, [8264Pref].lPagCta, [8264Pref].lSellos, [8264Pref].nPorcRec, "
    "[8264Pref].nGastoAdm FROM [8264Pref] ORDER BY rowid LIMIT 1");

}  // namespace

Preferencias leerPreferencias(BaseDatos& bd) {
    const auto filas = bd.filas(kLeer);
    // The empty table gets its own error number so callers can tell "no row" apart from engine
    // errors, which pass through unchanged.
    if (filas.isEmpty()) throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
    const QVariantList& f = filas.first();
    Preferencias p;
    // Any nonzero integer counts as enabled; a NULL converts to 0 and reads as disabled.
    p.modulos.boleta = f[0].toInt() != 0;
    p.modulos.retYPer = f[1].toInt() != 0;
    p.modulos.pagCta = f[2].toInt() != 0;
    p.modulos.sellos = f[3].toInt() != 0;
    p.recargo = f[4].toDouble();
    p.gastoAdm = f[5].toDouble();
    return p;
}

void guardarPreferencias(BaseDatos& bd, const Preferencias& p) {
    // The bound values follow the SET list, which puts the two amounts first, unlike the SELECT
    // order; flags are written as 1 or 0.
    bd.ejecutar(QStringLiteral("UPDATE [8264Pref] SET nPorcRec = ?, nGastoAdm = ?, lBoleta2044 = ?, lRetYPer = ?, lPagCta = ?, "
                               "lSellos = ? WHERE rowid = (SELECT min(rowid) FROM [8264Pref])"),
                {p.recargo, p.gastoAdm, p.modulos.boleta ? 1 : 0, p.modulos.retYPer ? 1 : 0, p.modulos.pagCta ? 1 : 0,
                 p.modulos.sellos ? 1 : 0});
}

Modulos LeerParametros() {
    try {
        return leerPreferencias(bd()).modulos;
    } catch (const ErrorBD& err) {
        mostrarMensaje(QStringLiteral("Número de error: %1\n%2\n«LeerParámetros»").arg(err.numero()).arg(err.descripcion()), Icono::Ninguno,
                       Botones::Aceptar, kTituloAplicacion);
    }
    // Reached only after an ErrorBD was reported; the caller gets a default-constructed Modulos.
    // Other exception types are not caught here.
    return Modulos{};
}

std::optional<double> leerImporteMoneda(const QString& texto) {
    const auto v = LeerImporte(texto);
    if (!v) return std::nullopt;
    // Extra decimals typed by the user are rounded away here, so the stored value never has more
    // than kDecimalesMoneda places.
    return Redondear(*v, kDecimalesMoneda);
}

// Hasta kDecimalesMoneda decimales, los que no son cero.
QString textoImporteMoneda(double valor) { return formatearNumero(valor, QStringLiteral("0.####")); }

}  // namespace rvx
