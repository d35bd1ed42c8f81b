/*
 * Stores the hand-entered annex rows in [8264ReP], where each row is keyed by CUIT, period, type
 * and order number. It also provides the plain helpers the entry screen uses while typing.
 * AgregarFilaAnexo numbers a new row after UltimoOrden, the importe is set later through
 * FijarImporteAnexo, and BorrarFilaAnexo removes a row by the same key. BuscarAgente,
 * ControlarAgente and PreguntaBorrarFila work only on their arguments and do not touch the
 * database.
 */
#include "declaration/anexo.h"

#include "common/validacion.h"
#include "core/basedatos.h"

namespace rvx::declaracion {

const QString kCuitAgenteInvalido = QStringLiteral("Cuit inválido.");
const QString kMismoContribuyenteRet = QStringLiteral("No puede retenerse el mismo contribuyente.");
const QString kMismoContribuyentePer = QStringLiteral("No puede percibirse el mismo contribuyente.");

// With no rows, MAX gives NULL, which converts to 0, so the first row gets order 1.
qint64 UltimoOrden(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo) {
    return bd.escalar(QStringLiteral("SELECT MAX(nOrden) FROM [8264ReP] WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ?"),
                      {cuit.columna(), periodo, QString(tipo)})
        .toLongLong();
}

FilaAnexo AgregarFilaAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo, Cuit agente) {
    FilaAnexo fila{0, agente, 0};
    // El número y la fila, juntos: otra carga en el medio no puede repetir el número.
    Transaccion t(bd);
    // Reading the last number and inserting the row happen inside one transaction, which is
    // confirmed only after the insert.
    fila.orden = UltimoOrden(bd, cuit, periodo, tipo) + 1;
    bd.ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) "
                               "VALUES (?, ?, ?, ?, 0, ?)"),
                {cuit.columna(), double(fila.orden), agente.columna(), periodo, QString(tipo)});
    t.confirmar();
    return fila;
}

bool FijarImporteAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo, qint64 orden, double importe) {
    // The importe is rounded before it is stored. The result is true only when the UPDATE touched
    // at least one row.
    return bd.ejecutar(QStringLiteral("UPDATE [8264ReP] SET nImporte = ? "
                                      "WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ? AND nOrden = ?"),
                       {Redondear(importe), cuit.columna(), periodo, QString(tipo), double(orden)}) > 0;
}

bool BorrarFilaAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo, qint64 orden) {
    return bd.ejecutar(QStringLiteral("DELETE FROM [8264ReP] WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ? AND nOrden = ?"),
                       {cuit.columna(), periodo, QString(tipo), double(orden)}) > 0;
}

int BuscarAgente(const QList<FilaAnexo>& filas, const QString& digitosEscritos) {
    // More than 11 digits can never be the start of an 11-digit CUIT.
    if (filas.isEmpty() || digitosEscritos.isEmpty() || digitosEscritos.size() > 11) return -1;
    // Short input is padded on the right: "2012" becomes 20120000000. With rows 20111111111 and
    // 20123456789, the first row that reaches it is index 1, which starts with "2012", so the
    // result is 1.
    const qint64 desde = digitosEscritos.leftJustified(11, QLatin1Char('0')).toLongLong();
    for (int i = 0; i < filas.size(); ++i) {
        if (filas[i].agente.numero() < desde) continue;
        // The search stops at the first row that reaches the bound; if that row does not share the
        // prefix, later rows are not tried.
        return filas[i].agente.digitos().startsWith(digitosEscritos) ? i : -1;
    }
    return -1;
}

QString ControlarAgente(Cuit contribuyente, const QString& digitosAgente, QChar tipo) {
    if (!ValidarCuit(digitosAgente)) return kCuitAgenteInvalido;
    // The check compares digit strings, so only an exact 11-digit match counts as the same
    // contributor.
    if (digitosAgente == contribuyente.digitos()) return tipo == kRetencion ? kMismoContribuyenteRet : kMismoContribuyentePer;
    return {};
}

QString PreguntaBorrarFila(Cuit agente) {
    return QStringLiteral("El registro (%1) será eliminado permanentemente.\n¿Está seguro?").arg(agente.digitos());
}

}  // namespace rvx::declaracion
