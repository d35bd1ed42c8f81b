#include "agentdecl/ddjjagente.h"

#include <QDir>

#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/errorbd.h"
#include "core/mensajes.h"
#include "settings/calendario.h"

namespace rvx::ddjjagente {

QString DatosDDJJ::periodo() const { return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anio, 4, 10, QLatin1Char('0')); }

QDate VencimientoDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, Cuit cuit, int anio, int mes) {
    const QString iso = BuscarVencimiento(bd, anio * 100 + mes, tipo.conceptoCalendario, int(cuit.numero() % 10));
    return QDate::fromString(iso.left(10), Qt::ISODate);
}

double PagosProduccionPrimaria(const QString& carpeta, Cuit cuit, int anio, int mes) {
    if (carpeta.trimmed().isEmpty()) return 0;
    auto otra = BaseDatos::abrir(QDir(carpeta).filePath(QStringLiteral("ProduccionPrimaria.mdb")), false,
                                 QStringLiteral(";PWD=") + claveProduccionPrimaria());
    // Mes sin cero delante, año y C.U.I.T. como textos: así los guarda ese sistema.
    const auto filas = otra->filas(QStringLiteral("SELECT SBTCOSMEC FROM CUERPOP WHERE CAST(MESPF AS TEXT) = ? AND "
                                                  "CAST([AÑOPF] AS TEXT) = ? AND CAST(IDCONTREM AS TEXT) = ?"),
                                   {QString::number(mes), QString::number(anio), cuit.digitos()});
    otra->cerrar();
    qint64 centavos = 0;
    for (const QVariantList& f : filas)
        if (!f.value(0).isNull()) centavos += ImporteEnCentavos(f.value(0).toDouble() * 1.1);
    return double(centavos) / 100.0;
}

std::optional<FallaDDJJ> ValidarDDJJ(const TextosDDJJ& t) {
    auto numero = [](const QString& s) {
        bool ok = false;
        s.trimmed().toInt(&ok);
        return ok;
    };
    if (!ValidarCuit(t.cuit)) return FallaDDJJ{CampoDDJJ::Cuit, QStringLiteral("C.U.I.T. Inválido.")};
    if (!numero(t.anio)) return FallaDDJJ{CampoDDJJ::Anio, QStringLiteral("Año Inválido.")};
    if (!numero(t.mes)) return FallaDDJJ{CampoDDJJ::Mes, QStringLiteral("Mes Inválido.")};
    if (!t.vencimiento.isValid()) return FallaDDJJ{CampoDDJJ::Vencimiento, QStringLiteral("Fecha Inválida.")};
    if (t.pagoACuenta.value_or(0) < 0) return FallaDDJJ{CampoDDJJ::PagoACuenta, QStringLiteral("Importe incorrecto.")};
    return std::nullopt;
}

void LimpiarChequeSinNumero(DatosDDJJ& d) {
    if (!d.cheque.trimmed().isEmpty()) return;
    d.banco.clear();
    d.fechaCheque = QDate();
    d.localidad.clear();
}

QString Cifras(qint64 valor, int ancho) { return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0')); }
QString Centavos(double importe, int ancho) { return Cifras(ImporteEnCentavos(importe), ancho); }
QString ImporteDDJJ(double importe) { return formatearNumero(importe, QStringLiteral("#,##0.00#")); }

QString CodigoBarrasDDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d, double total) {
    return tipo.codigo + d.cuit.digitos() + Cifras(d.anio, 4) + Cifras(d.mes, 2) + Centavos(total, 11) +
           d.vencimiento.toString(QStringLiteral("yyyyMMdd"));
}

QString CabeceraPDF417DDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d) {
    return tipo.codigo + d.cuit.digitos() + Cifras(d.anio, 4) + Cifras(d.mes, 4) + d.vencimiento.toString(QStringLiteral("yyyyMMdd")) +
           d.razonSocial.left(30).leftJustified(30, QLatin1Char(' ')) + (d.rectificativa ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ImprimirCopiasDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const DatosDDJJ& d, SalidaCopias& salida, ErrorInforme* error) {
    TrabajoInforme trabajo;
    trabajo.plantilla = tipo.plantilla;
    trabajo.consulta = tipo.consulta;
    DatosCopia datos;
    datos.titulo = tipo.tituloVista;
    datos.formulario = tipo.formulario;
    datos.contribuyente = d.cuit.conGuiones();
    const QStringList copias = salida.vistaPrevia() ? tipo.copias.mid(0, 1) : tipo.copias;
    for (const QString& copia : copias) {
        trabajo.formulas = {QStringLiteral("Destinatario='%1'").arg(copia)};
        datos.copia = copia;
        const ErrorInforme e = salida.copia(bd, trabajo, datos);
        if (e.hay()) {
            if (error) *error = e;
            return false;
        }
    }
    // El período queda declarado solo con todas las copias en papel.
    return salida.vistaPrevia() || RegistrarPeriodoDDJJ(bd, tipo, d.cuit, d.anio, d.mes);
}

bool RegistrarPeriodoDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, Cuit cuit, int anio, int mes) {
    try {
        Transaccion t(bd);
        bd.ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET %1 = 1, %2 = ? WHERE nCuit = ?")
                        .arg(BaseDatos::nombre(tipo.campoEstado), BaseDatos::nombre(tipo.campoPeriodo)),
                    {qint64(mes) * 10000 + anio, cuit.columna()});
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        mostrarMensaje(QStringLiteral("Número de error: %1\n%2").arg(e.numero()).arg(e.descripcion()));
        return false;
    }
}

}  // namespace rvx::ddjjagente
