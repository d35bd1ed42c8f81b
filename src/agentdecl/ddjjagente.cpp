/*
 * Shared steps for the monthly agent declarations. ImprimirDDJJ clears the cheque details, asks
 * the ArmadoDDJJ callbacks for the month's lines (or for the zero declaration), recreates the
 * report query, encodes the PDF417 text and makes its image, then hands over to
 * ImprimirCopiasDDJJ. That function marks the period as declared through RegistrarPeriodoDDJJ only
 * when the copies went to paper. The other helpers build the fixed-width pieces of the bar code
 * and the PDF417, and the SQL column and FROM fragments that the retention and perception queries
 * share.
 */
#include "agentdecl/ddjjagente.h"

#include <QDir>

#include "agents/certificados.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/textoserror.h"
#include "core/configuracion.h"
#include "core/errorbd.h"
#include "core/mensajes.h"
#include "settings/calendario.h"

namespace rvx::ddjjagente {

// Month and year are both zero-padded: mes 3, anio 2024 gives "03/2024".
QString DatosDDJJ::periodo() const { return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anio, 4, 10, QLatin1Char('0')); }

// The calendar key is year × 100 + month, and the digit is the last digit of the C.U.I.T. For
// example, March 2024 gives 202403, and a C.U.I.T. ending in 7 gives 7.
QDate VencimientoDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, Cuit cuit, int anio, int mes) {
    const QString iso = BuscarVencimiento(bd, anio * 100 + mes, tipo.conceptoCalendario, int(cuit.numero() % 10));
    // Only the first ten characters are read, as an ISO date. An empty result gives an invalid
    // QDate.
    return QDate::fromString(iso.left(10), Qt::ISODate);
}

double PagosProduccionPrimaria(const QString& carpeta, Cuit cuit, int anio, int mes) {
    // A blank folder returns 0 without opening any file.
    if (carpeta.trimmed().isEmpty()) return 0;
    auto otra = BaseDatos::abrir(QDir(carpeta).filePath(QStringLiteral("ProduccionPrimaria.mdb")), false,
                                 QStringLiteral(";PWD=") + claveProduccionPrimaria());
    // Mes sin cero delante, año y C.U.I.T. como textos: así los guarda ese sistema.
    const auto filas = otra->filas(QStringLiteral("SELECT SBTCOSMEC FROM CUERPOP WHERE CAST(MESPF AS TEXT) = ? AND "
                                                  "CAST([AÑOPF] AS TEXT) = ? AND CAST(IDCONTREM AS TEXT) = ?"),
                                   {QString::number(mes), QString::number(anio), cuit.digitos()});
    // The rows are already read into filas, so the connection can be closed before summing.
    otra->cerrar();
    qint64 centavos = 0;
    for (const QVariantList& f : filas)
        if (!f.value(0).isNull()) centavos += ImporteEnCentavos(f.value(0).toDouble() * 1.1);
    return double(centavos) / 100.0;
}

// The checks run in field order and only the first failure is returned. A nullopt result means
// every field passed.
std::optional<FallaDDJJ> ValidarDDJJ(const TextosDDJJ& t) {
    // True when the trimmed text parses as an int. Empty or non-numeric text fails.
    auto numero = [](const QString& s) {
        bool ok = false;
        s.trimmed().toInt(&ok);
        return ok;
    };
    if (!ValidarCuit(t.cuit)) return FallaDDJJ{CampoDDJJ::Cuit, QStringLiteral("C.U.I.T. Inválido.")};
    if (!numero(t.anio)) return FallaDDJJ{CampoDDJJ::Anio, QStringLiteral("Año Inválido.")};
    if (!numero(t.mes)) return FallaDDJJ{CampoDDJJ::Mes, QStringLiteral("Mes Inválido.")};
    if (!t.vencimiento.isValid()) return FallaDDJJ{CampoDDJJ::Vencimiento, QStringLiteral("Fecha Inválida.")};
    // A pagoACuenta that is not a number (nullopt) counts as 0 and passes. Only a negative amount
    // fails.
    if (t.pagoACuenta.value_or(0) < 0) return FallaDDJJ{CampoDDJJ::PagoACuenta, QStringLiteral("Importe incorrecto.")};
    return std::nullopt;
}

void LimpiarChequeSinNumero(DatosDDJJ& d) {
    // The cheque counts as present only if its number is not blank after trimming.
    if (!d.cheque.trimmed().isEmpty()) return;
    d.banco.clear();
    d.fechaCheque = QDate();
    d.localidad.clear();
}

// Left-pads with zeros to at least "ancho" digits: Cifras(7, 2) gives "07". A longer value is not
// cut.
QString Cifras(qint64 valor, int ancho) { return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0')); }
// Converts to cents first, then pads: 12.34 with width 11 gives "00000001234".
QString Centavos(double importe, int ancho) { return Cifras(ImporteEnCentavos(importe), ancho); }
QString ImporteDDJJ(double importe) { return formatearNumero(importe, QStringLiteral("#,##0.00#")); }

// Code, C.U.I.T. digits, year (4), month (2), total in cents (11), then the due date as yyyyMMdd.
QString CodigoBarrasDDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d, double total) {
    return tipo.codigo + d.cuit.digitos() + Cifras(d.anio, 4) + Cifras(d.mes, 2) + Centavos(total, 11) +
           d.vencimiento.toString(QStringLiteral("yyyyMMdd"));
}

QString CabeceraPDF417DDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d) {
    // The month is padded to four digits here. The business name is cut or space-padded to exactly
    // 30 characters, and a final "1" or "0" marks rectificativa. With a 3-character code and 11
    // C.U.I.T. digits this is 61 characters.
    return tipo.codigo + d.cuit.digitos() + Cifras(d.anio, 4) + Cifras(d.mes, 4) + d.vencimiento.toString(QStringLiteral("yyyyMMdd")) +
           d.razonSocial.left(30).leftJustified(30, QLatin1Char(' ')) + (d.rectificativa ? QStringLiteral("1") : QStringLiteral("0"));
}

QList<LineaDDJJ> LeerLineasDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const QString& columnaTasa) {
    QList<LineaDDJJ> r;
    // Reads the query that the "previa" callback has just recreated. Column 1 is the caller's rate
    // column (nAlicuota or nCantUnit).
    const auto filas = bd.filas(QStringLiteral("SELECT nCodConcepto, %1, Impuesto FROM %2")
                                    .arg(BaseDatos::nombre(columnaTasa), BaseDatos::nombre(tipo.consultaPrevia)));
    // The values follow the SELECT order: concept, rate, tax.
    for (const auto& f : filas) r.append({f.value(0).toInt(), f.value(1).toDouble(), f.value(2).toDouble()});
    return r;
}

QString LineasPDF417(const QList<LineaDDJJ>& lineas) {
    QString s;
    // Always exactly kMaximoLineasDDJJ blocks of 18 characters (concept 3 + tax 11 + rate 4), so
    // ten blocks make 180 characters. Extra lines beyond ten are ignored here; ImprimirDDJJ
    // refuses them earlier.
    for (int i = 0; i < kMaximoLineasDDJJ; ++i) {
        if (i < lineas.size())
            s += Cifras(lineas[i].concepto, 3) + Centavos(lineas[i].impuesto, 11) + Centavos(lineas[i].tasa, 4);
        else
            s += QString(18, QLatin1Char('0'));
    }
    return s;
}

QStringList ColumnasComunesDDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d, double total, double pagoACuenta, const QString& letras,
                                bool vencimientoFecha) {
    auto lit = [](const QVariant& v) { return BaseDatos::literal(v); };
    // With vencimientoFecha the date goes as ISO text (yyyy-MM-dd); otherwise as dd/MM/yyyy text.
    const QString vencimiento = vencimientoFecha ? d.vencimiento.toString(Qt::ISODate) : d.vencimiento.toString(QStringLiteral("dd/MM/yyyy"));
    // Ten "literal AS name" columns in this fixed order, which the report's field names depend on.
    // An invalid cheque date becomes an empty text, and BarCode holds the Code 128 literal of the
    // 39-digit code for the given total.
    return {lit(letras) + QStringLiteral(" AS TotalLetras"),
            lit(vencimiento) + QStringLiteral(" AS FechaVencimiento"),
            lit(d.rectificativa ? QStringLiteral("Rectificativa") : QStringLiteral("Original")) + QStringLiteral(" AS Original"),
            lit(d.periodo()) + QStringLiteral(" AS PeriodoFiscal"),
            lit(d.cheque) + QStringLiteral(" AS NroBanco"),
            lit(d.banco) + QStringLiteral(" AS Banco"),
            lit(d.localidad) + QStringLiteral(" AS Localidad"),
            lit(ImporteDDJJ(pagoACuenta)) + QStringLiteral(" AS PagoACuenta"),
            lit(d.fechaCheque.isValid() ? d.fechaCheque.toString(QStringLiteral("dd/MM/yyyy")) : QString()) + QStringLiteral(" AS FechaCheque"),
            LiteralCode128(CodigoBarrasDDJJ(tipo, d, total)) + QStringLiteral(" AS BarCode")};
}

QString ColumnasAgenteDDJJ(const TipoDDJJ& tipo) {
    // Ends with ", " so callers can append their own columns directly.
    return QStringLiteral("c.cRazSoc, c.nCuit, p.%1, c.cNomCalle, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cBarrioDom, l.cNomLoc, "
                          "l.cNomProv, l.nCodPost, ")
        .arg(BaseDatos::nombre(tipo.campoPeriodo));
}

QString DesdeAgenteDDJJ(Cuit cuit) {
    // Starts with a space and keeps only the direct contributor (cTipoCont 'D'). There is no join
    // to the retention or perception tables, so the zero declaration gets one row per matching
    // agent.
    return QStringLiteral(" FROM [8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit "
                          "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc WHERE c.nCuit = %1 AND c.cTipoCont = 'D'")
        .arg(BaseDatos::literal(cuit.numero()));
}

bool ImprimirDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const ArmadoDDJJ& armado, DatosDDJJ d, SalidaCopias& salida, ErrorInforme* error) {
    // d is a copy, so clearing the cheque details never changes the caller's data.
    LimpiarChequeSinNumero(d);
    QList<LineaDDJJ> lineas;
    QString pdf;
    try {
        // The "previa" callback must run before "pdf417", because it also fills the totals that
        // pdf417 reads.
        lineas = armado.previa(bd, d);
        // More than ten lines cannot fit the PDF417 blocks, so printing stops before anything is
        // recreated.
        if (lineas.size() > kMaximoLineasDDJJ) {
            mostrarMensaje(QStringLiteral("Impresión cancelada.\nTiene cargado más de 10 códigos de conceptos."), Icono::Informacion,
                           Botones::Aceptar, QStringLiteral("Atención"));
            return false;
        }
        if (lineas.isEmpty()) {
            mostrarMensaje(QStringLiteral("El contribuyente (%1)\nno emitió %2 en el período: %3").arg(d.razonSocial, tipo.registros, d.periodo()),
                           Icono::Informacion, Botones::Aceptar, tipo.titulo);
            // The zero declaration carries no payment on account, and enCero relies on this being
            // 0 already.
            d.pagoACuenta = 0;
            lineas = armado.enCero(bd, d);
        }
        // Recreates the report query as the previous query joined to the PDF table by nCuit.
        retenciones::RecrearConsulta(bd, tipo.consulta,
                                     QStringLiteral("SELECT %1.*, PDF.PDFCode FROM %1, PDF WHERE PDF.nCuit=%1.nCuit").arg(tipo.consultaPrevia));
        pdf = armado.pdf417(d, lineas);
    } catch (const ErrorNumerado&) {
        mostrarMensaje(QStringLiteral("El contribuyente no realizó %1 en el período %2.").arg(tipo.registros, d.periodo()), Icono::Critico,
                       Botones::Aceptar, tipo.titulo);
        return false;
    }
    // Encoding errors are shown with their code and description, and nothing is printed.
    if (!CodificarPDF417(pdf)) {
        mostrarMensaje(cuadroError(ultimoErrorPDF417(), ultimaDescripcionPDF417()) + QStringLiteral("\n=> GenerarCodigoPDF"));
        return false;
    }
    if (!GenerarImagenPDF(bd, d.cuit.digitos())) return false;
    // The bar code image is generated for this C.U.I.T. before the copies are sent.
    return ImprimirCopiasDDJJ(bd, tipo, d, salida, error);
}

bool ImprimirCopiasDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const DatosDDJJ& d, SalidaCopias& salida, ErrorInforme* error) {
    TrabajoInforme trabajo;
    trabajo.plantilla = tipo.plantilla;
    trabajo.consulta = tipo.consulta;
    DatosCopia datos;
    datos.titulo = tipo.tituloVista;
    datos.formulario = tipo.formulario;
    datos.contribuyente = d.cuit.conGuiones();
    const bool salieron = retenciones::MandarCopias(bd, salida, trabajo, datos, tipo.copias,
                                                    [](const QString& copia, TrabajoInforme& t) {
                                                        // Each copy gets the report formula Destinatario set
                                                        // to its name from tipo.copias, in that order.
                                                        t.formulas = {QStringLiteral("Destinatario='%1'").arg(copia)};
                                                        return true;
                                                    },
                                                    error);
    if (!salieron) return false;
    // El período queda declarado solo con todas las copias en papel.
    return salida.vistaPrevia() || RegistrarPeriodoDDJJ(bd, tipo, d.cuit, d.anio, d.mes);
}

bool RegistrarPeriodoDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, Cuit cuit, int anio, int mes) {
    try {
        Transaccion t(bd);
        // The period is stored as mes × 10000 + anio: March 2024 is 32024 and December 2024 is
        // 122024. The cast to qint64 keeps the product out of int arithmetic.
        bd.ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET %1 = 1, %2 = ? WHERE nCuit = ?")
                        .arg(BaseDatos::nombre(tipo.campoEstado), BaseDatos::nombre(tipo.campoPeriodo)),
                    {qint64(mes) * 10000 + anio, cuit.columna()});
        // Commit is reached only if the UPDATE did not throw. Only ErrorBD is caught here; other
        // exceptions propagate.
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        mostrarMensaje(QStringLiteral("Número de error: %1\n%2").arg(e.numero()).arg(e.descripcion()));
        return false;
    }
}

}  // namespace rvx::ddjjagente
