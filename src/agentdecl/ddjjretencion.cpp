/*
 * Builds the retention declaration (form 2211) on top of the shared ddjjagente steps.
 * CalcularTotales sums the month's retentions, excluding voided vouchers, and subtracts the 'B'
 * vouchers and the payment on account. crearPrevia turns the same records into the Q320Prev lines,
 * with concept 22 collapsed into one line. TextoPDF417 joins the shared header and lines with the
 * four totals. ImprimirDDJJRetencion shares one Totales among the callbacks of its ArmadoDDJJ, so
 * pdf417 always sees the totals of the query it follows.
 */
#include "agentdecl/ddjjretencion.h"

#include "agents/certificados.h"
#include "common/codigos.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "settings/calendario.h"

namespace rvx::ddjjretencion {

using namespace ddjjagente;

// Field order follows TipoDDJJ. The RVX copy is printed first, and production-primary payments are
// offered for this declaration.
const TipoDDJJ kDDJJRetencion{QStringLiteral("DDJJ Agente de Retención"),
                              QStringLiteral("211"),
                              QStringLiteral("SI2211"),
                              QStringLiteral("Formulario S.I. 2211"),
                              conceptocal::DDJJAgenteRetencion,
                              QStringLiteral("crppsi2211.rpt"),
                              QStringLiteral("Q320Prev"),
                              QStringLiteral("Q320"),
                              QStringLiteral("nPeriRet"),
                              QStringLiteral("nCodEstR"),
                              {QStringLiteral("P/ RVX"), QStringLiteral("P/ Agente Retención")},
                              QStringLiteral("retenciones"),
                              true};

namespace {

QString lit(const QVariant& v) { return BaseDatos::literal(v); }

QDate primerDia(int anio, int mes) { return QDate(anio, mes, 1); }
// One month ahead minus one day: February 2024 gives the 29th and April gives the 30th.
QDate ultimoDia(int anio, int mes) { return primerDia(anio, mes).addMonths(1).addDays(-1); }

// Las retenciones del mes del agente (directo) con un concepto de retención, sin las anuladas.
QString retencionesDelMes(Cuit cuit, int anio, int mes) {
    // Vouchers marked 'A' are excluded. A NULL cCodComp is kept by the explicit IS NULL, since <>
    // alone would drop it.
    return QStringLiteral("FROM [8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit "
                          "INNER JOIN [8264Reten] r ON r.nCuit = c.nCuit "
                          "INNER JOIN [8264Conceptos] k ON k.nCodCptoRP = r.nCodConcepto "
                          "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc ") +
           QStringLiteral("WHERE c.nCuit = %1 AND c.cTipoCont = 'D' AND k.cTipoConcepto = 'R' "
                          "AND (r.cCodComp <> 'A' OR r.cCodComp IS NULL) AND r.FecRet BETWEEN %2 AND %3 ")
               .arg(lit(cuit.numero()), lit(primerDia(anio, mes)), lit(ultimoDia(anio, mes)));
}

// Las columnas fijas de cada línea.
QString constantes(const DatosDDJJ& d, const Totales& t, const QString& letras) {
    QStringList v{lit(ImporteDDJJ(t.impuesto)) + QStringLiteral(" AS TotalImpuestos"), lit(ImporteDDJJ(t.adicional)) + QStringLiteral(" AS Adicional"),
                  lit(ImporteDDJJ(t.retenciones)) + QStringLiteral(" AS Retenciones"), lit(ImporteDDJJ(t.total)) + QStringLiteral(" AS Total")};
    // Passing false sends the due date as dd/MM/yyyy text.
    v << ColumnasComunesDDJJ(kDDJJRetencion, d, t.total, t.pagoACuenta, letras, false);
    return v.join(QStringLiteral(", "));
}

void crearPrevia(BaseDatos& bd, const DatosDDJJ& d, const Totales& t) {
    // The FROM clause and the fixed columns are built once and reused in both halves of the UNION
    // ALL.
    const QString desde = retencionesDelMes(d.cuit, d.anio, d.mes);
    const QString fijas = constantes(d, t, ImporteEnLetras(t.total));
    // Concepts other than 22 give one line per concept and nCantUnit. Concept 22 is grouped by
    // concept alone, with nCantUnit forced to 0.0, so all its rates become a single line. The
    // final ORDER BY sorts the whole union.
    const QString sql =
        QStringLiteral("SELECT ") + ColumnasAgenteDDJJ(kDDJJRetencion) +
        QStringLiteral("r.nCantUnit AS nCantUnit, SUM(r.nImpuesto) AS Impuesto, r.nCodConcepto AS nCodConcepto, k.cNomConcepto, "
                       "SUM(r.nValor) AS nValor, ") +
        fijas + QLatin1Char(' ') + desde + QStringLiteral("AND r.nCodConcepto <> 22 GROUP BY r.nCodConcepto, r.nCantUnit ") +
        QStringLiteral("UNION ALL SELECT ") + ColumnasAgenteDDJJ(kDDJJRetencion) +
        QStringLiteral("0.0 AS nCantUnit, SUM(r.nImpuesto) AS Impuesto, r.nCodConcepto AS nCodConcepto, k.cNomConcepto, "
                       "SUM(r.nValor) AS nValor, ") +
        fijas + QLatin1Char(' ') + desde + QStringLiteral("AND r.nCodConcepto = 22 GROUP BY r.nCodConcepto ") +
        QStringLiteral("ORDER BY nCodConcepto, nCantUnit");
    retenciones::RecrearConsulta(bd, kDDJJRetencion.consultaPrevia, sql);
}

// La declaración en cero: una línea con los datos del agente.
void crearPreviaEnCero(BaseDatos& bd, const DatosDDJJ& d, const Totales& t) {
    // One zero line with the agent's data and no retention join. nValor is also 0 so the columns
    // match the regular query.
    const QString sql = QStringLiteral("SELECT ") + ColumnasAgenteDDJJ(kDDJJRetencion) +
                        QStringLiteral("0.0 AS NCANTUNIT, 0.0 AS Impuesto, 0 AS nCodConcepto, '---' AS cNomConcepto, 0 AS nValor, ") +
                        constantes(d, t, QStringLiteral("Cero con cero centavos.")) +
                        DesdeAgenteDDJJ(d.cuit);
    retenciones::RecrearConsulta(bd, kDDJJRetencion.consultaPrevia, sql);
}

}  // namespace

Totales CalcularTotales(BaseDatos& bd, Cuit cuit, int anio, int mes, double pagoACuenta) {
    Totales t;
    // Rows with cCodComp 'B' count in the first two sums and again in the third, which is
    // subtracted below. A NULL additional amount counts as 0 inside that third sum.
    const auto f = bd.filas(QStringLiteral("SELECT IFNULL(SUM(r.nImpuesto), 0), IFNULL(SUM(r.nAdicional), 0), "
                                           "IFNULL(SUM(CASE WHEN r.cCodComp = 'B' THEN r.nImpuesto + IFNULL(r.nAdicional, 0) END), 0) ") +
                            retencionesDelMes(cuit, anio, mes));
    t.impuesto = Redondear(f.value(0).value(0).toDouble());
    t.adicional = Redondear(f.value(0).value(1).toDouble());
    t.retenciones = Redondear(f.value(0).value(2).toDouble());
    t.pagoACuenta = Redondear(pagoACuenta);
    // Example: tax 1000, additional 50, 'B' vouchers 200 and a payment of 100 give 750. A negative
    // result becomes 0.
    t.total = std::max(0.0, Redondear(t.impuesto + t.adicional - t.retenciones - t.pagoACuenta));
    return t;
}

QString TextoPDF417(const DatosDDJJ& d, const QList<LineaDDJJ>& lineas, const Totales& t) {
    // Header 61 characters (four-digit month) plus 180 for the lines.
    QString s = CabeceraPDF417DDJJ(kDDJJRetencion, d) + LineasPDF417(lineas);
    if (lineas.isEmpty())
        s += QString(44, QLatin1Char('0'));
    else
        s += Centavos(t.impuesto, 11) + Centavos(t.adicional, 11) + Centavos(t.retenciones, 11) + Centavos(t.total, 11);
    return s + Centavos(t.pagoACuenta, 11);
}

bool ImprimirDDJJRetencion(BaseDatos& bd, DatosDDJJ d, SalidaCopias& salida, ErrorInforme* error) {
    // Captured by reference by all three callbacks so pdf417 reads the totals that previa or
    // enCero stored. enCero resets them to zero.
    Totales t;
    const ArmadoDDJJ armado{[&](BaseDatos& b, const DatosDDJJ& x) {
                                t = CalcularTotales(b, x.cuit, x.anio, x.mes, x.pagoACuenta);
                                crearPrevia(b, x, t);
                                return LeerLineasDDJJ(b, kDDJJRetencion, QStringLiteral("nCantUnit"));
                            },
                            [&](BaseDatos& b, const DatosDDJJ& x) {
                                t = Totales{};
                                crearPreviaEnCero(b, x, t);
                                return LeerLineasDDJJ(b, kDDJJRetencion, QStringLiteral("nCantUnit"));
                            },
                            [&](const DatosDDJJ& x, const QList<LineaDDJJ>& lineas) { return TextoPDF417(x, lineas, t); }};
    return ImprimirDDJJ(bd, kDDJJRetencion, armado, std::move(d), salida, error);
}

}  // namespace rvx::ddjjretencion
