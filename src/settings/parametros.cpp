#include "settings/parametros.h"

#include <QLocale>
#include <cmath>

#include "common/validacion.h"
#include "core/basedatos.h"
#include "core/estado.h"
#include "core/mensajes.h"

namespace rvx {

namespace {

const QString kLeer = QStringLiteral(
    "SELECT [8264Pref].lBoleta2044, [8264Pref].lRetYPer, [8264Pref].lPagCta, [8264Pref].lSellos, [8264Pref].nPorcRec, "
    "[8264Pref].nGastoAdm FROM [8264Pref] ORDER BY rowid LIMIT 1");

double redondearMoneda(double v) {
    const double escala = std::pow(10.0, kDecimalesMoneda);
    const double r = std::round(v * escala) / escala;
    return r == 0.0 ? 0.0 : r;  // sin "-0"
}

}  // namespace

Preferencias leerPreferencias(BaseDatos& bd) {
    const auto filas = bd.filas(kLeer);
    if (filas.isEmpty()) throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
    const QVariantList& f = filas.first();
    Preferencias p;
    p.modulos.boleta = f[0].toInt() != 0;
    p.modulos.retYPer = f[1].toInt() != 0;
    p.modulos.pagCta = f[2].toInt() != 0;
    p.modulos.sellos = f[3].toInt() != 0;
    p.recargo = f[4].toDouble();
    p.gastoAdm = f[5].toDouble();
    return p;
}

void guardarPreferencias(BaseDatos& bd, const Preferencias& p) {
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
    return Modulos{};
}

bool leerImporteMoneda(const QString& texto, double& valor) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    t.replace(SimboloDecimal(), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    valor = redondearMoneda(v);
    return true;
}

QString textoImporteMoneda(double valor) {
    QString t = QString::number(redondearMoneda(valor), 'f', kDecimalesMoneda);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.replace(QLatin1Char('.'), SimboloDecimal());
}

}  // namespace rvx
