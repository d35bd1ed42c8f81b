/*
 * Builds the perception declaration (form 2221) on top of the shared ddjjagente steps. The month's
 * perception records feed CalcularTotales, and the totals then feed the Q330Prev query (one row
 * per concept and alícuota) and the PDF417 text. ImprimirDDJJPercepcion wires these into an
 * ArmadoDDJJ whose three callbacks share one Totales through reference capture. If there are no
 * perceptions, a one-row zero query is used instead.
 */
#include "agentdecl/ddjjpercepcion.h"

#include <algorithm>

#include "agents/certificados.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "settings/calendario.h"

namespace rvx::ddjjpercepcion {

using namespace ddjjagente;

// Field order follows TipoDDJJ. The agent's copy is printed first and the RVX copy second, and
// production-primary payments are not offered.
const TipoDDJJ kDDJJPercepcion{QStringLiteral("DDJJ Agente de Percepción"),
                               QStringLiteral("221"),
                               QStringLiteral("SI2221"),
                               QStringLiteral("Formulario S.I. 2221"),
                               conceptocal::DDJJAgentePercepcion,
                               QStringLiteral("crppsi2221.rpt"),
                               QStringLiteral("Q330Prev"),
                               QStringLiteral("Q330"),
                               QStringLiteral("nPeriPer"),
                               QStringLiteral("nCodEstP"),
                               {QStringLiteral("P/ Agente Percepción"), QStringLiteral("P/ RVX")},
                               QStringLiteral("percepciones"),
                               false};

namespace {

QString lit(const QVariant& v) { return BaseDatos::literal(v); }

// Todas las percepciones del mes del agente (directo) con un concepto de percepción.
QString percepcionesDelMes(Cuit cuit, int anio, int mes) {
    // BETWEEN includes both ends, from the first to the last day of the month: February 2024
    // covers 2024-02-01 to 2024-02-29. Unlike the retention filter, no voucher type is excluded.
    const QDate primero(anio, mes, 1);
    return QStringLiteral("FROM [8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit "
                          "INNER JOIN [8264Percep] x ON x.nCuit = c.nCuit "
                          "INNER JOIN [8264Conceptos] k ON k.nCodCptoRP = x.nCodConcepto "
                          "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc ") +
           QStringLiteral("WHERE c.nCuit = %1 AND c.cTipoCont = 'D' AND k.cTipoConcepto = 'P' AND x.FecPer BETWEEN %2 AND %3 ")
               .arg(lit(cuit.numero()), lit(primero), lit(primero.addMonths(1).addDays(-1)));
}

// Las columnas fijas de cada línea; el vencimiento, como fecha.
QString constantes(const DatosDDJJ& d, const Totales& t, const QString& letras) {
    // These three totals use FormatoImporte, while the shared columns use ImporteDDJJ.
    auto importe = [](double v) { return lit(FormatoImporte(v)); };
    QStringList v{importe(t.impuesto) + QStringLiteral(" AS TotalImpuestos"), importe(t.adicional) + QStringLiteral(" AS Adicional"),
                  importe(t.total) + QStringLiteral(" AS Total")};
    // Passing true sends the due date as ISO text.
    v << ColumnasComunesDDJJ(kDDJJPercepcion, d, t.total, t.pagoACuenta, letras, true);
    return v.join(QStringLiteral(", "));
}

void crearPrevia(BaseDatos& bd, const DatosDDJJ& d, const Totales& t) {
    // Lines are grouped by concept and alícuota and ordered the same way, which gives the line
    // order of the PDF417 blocks. The total in words comes from t.total.
    const QString sql = QStringLiteral("SELECT ") + ColumnasAgenteDDJJ(kDDJJPercepcion) +
                        QStringLiteral("x.nAlicuota AS nAlicuota, SUM(x.nImpuesto) AS Impuesto, x.nCodConcepto AS nCodConcepto, "
                                       "k.cNomConcepto, ") +
                        constantes(d, t, ImporteEnLetras(t.total)) + QLatin1Char(' ') + percepcionesDelMes(d.cuit, d.anio, d.mes) +
                        QStringLiteral("GROUP BY x.nCodConcepto, x.nAlicuota ORDER BY nCodConcepto, nAlicuota");
    retenciones::RecrearConsulta(bd, kDDJJPercepcion.consultaPrevia, sql);
}

void crearPreviaEnCero(BaseDatos& bd, const DatosDDJJ& d, const Totales& t) {
    // A single fixed zero line, with no perception join, so the agent's data still prints. The
    // total in words is a fixed text.
    const QString sql = QStringLiteral("SELECT ") + ColumnasAgenteDDJJ(kDDJJPercepcion) +
                        QStringLiteral("0.0 AS NALICUOTA, 0.0 AS Impuesto, 0 AS nCodConcepto, '---' AS cNomConcepto, ") +
                        constantes(d, t, QStringLiteral("Cero con cero centavos.")) + DesdeAgenteDDJJ(d.cuit);
    retenciones::RecrearConsulta(bd, kDDJJPercepcion.consultaPrevia, sql);
}

}  // namespace

Totales CalcularTotales(BaseDatos& bd, Cuit cuit, int anio, int mes, double pagoACuenta) {
    Totales t;
    // IFNULL makes a month with no records return 0 instead of null.
    const auto f =
        bd.filas(QStringLiteral("SELECT IFNULL(SUM(x.nImpuesto), 0), IFNULL(SUM(x.nAdicional), 0) ") + percepcionesDelMes(cuit, anio, mes));
    t.impuesto = Redondear(f.value(0).value(0).toDouble());
    t.adicional = Redondear(f.value(0).value(1).toDouble());
    t.pagoACuenta = Redondear(pagoACuenta);
    // The total never goes below zero: tax 100 plus additional 10 minus a payment of 150 gives
    // max(0, -40), which is 0.
    t.total = std::max(0.0, Redondear(t.impuesto + t.adicional - t.pagoACuenta));
    return t;
}

QString TextoPDF417(const DatosDDJJ& d, const QList<LineaDDJJ>& lineas, const Totales& t) {
    // The month takes two digits here. Header 59 characters plus 180 for the lines, plus three
    // 11-digit totals, plus the 11-digit payment gives 283.
    QString s = kDDJJPercepcion.codigo + d.cuit.digitos() + Cifras(d.anio, 4) + Cifras(d.mes, 2) +
                d.vencimiento.toString(QStringLiteral("yyyyMMdd")) + d.razonSocial.left(30).leftJustified(30, QLatin1Char(' ')) +
                (d.rectificativa ? QStringLiteral("1") : QStringLiteral("0")) + LineasPDF417(lineas);
    // With no lines the three totals are left out entirely, and only the payment on account
    // follows.
    if (!lineas.isEmpty()) s += Centavos(t.impuesto, 11) + Centavos(t.adicional, 11) + Centavos(t.total, 11);
    return s + Centavos(t.pagoACuenta, 11);
}

bool ImprimirDDJJPercepcion(BaseDatos& bd, DatosDDJJ d, SalidaCopias& salida, ErrorInforme* error) {
    // Shared by reference with all three callbacks. It lives until ImprimirDDJJ returns, and
    // pdf417 reads whichever totals previa or enCero last stored.
    Totales t;
    const ArmadoDDJJ armado{[&](BaseDatos& b, const DatosDDJJ& x) {
                                t = CalcularTotales(b, x.cuit, x.anio, x.mes, x.pagoACuenta);
                                crearPrevia(b, x, t);
                                return LeerLineasDDJJ(b, kDDJJPercepcion, QStringLiteral("nAlicuota"));
                            },
                            [&](BaseDatos& b, const DatosDDJJ& x) {
                                // The zero declaration resets every total, including the payment
                                // on account.
                                t = Totales{};
                                crearPreviaEnCero(b, x, t);
                                return LeerLineasDDJJ(b, kDDJJPercepcion, QStringLiteral("nAlicuota"));
                            },
                            [&](const DatosDDJJ& x, const QList<LineaDDJJ>& lineas) { return TextoPDF417(x, lineas, t); }};
    return ImprimirDDJJ(bd, kDDJJPercepcion, armado, std::move(d), salida, error);
}

}  // namespace rvx::ddjjpercepcion
