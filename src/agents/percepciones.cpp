/*
 * Implements the agent's perceptions: it seeds the voucher types, computes amounts from a rate
 * that already includes the 10 % surcharge, checks the typed data, and reads, adds, modifies and
 * deletes rows of 8264Percep. Adding and modifying build their values through valores, which
 * applies the credit-note sign. Then, in the same transaction, escribirCliente writes the client's
 * C.U.I.T. and document with separate updates, so an empty one leaves the stored value alone. Each
 * write runs inside a ManejadorEstandar step, and resultado turns a duplicate-key error into
 * Grabado::Duplicado.
 */
#include "agents/percepciones.h"

#include <cmath>

#include "common/errores.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/reloj.h"
#include "register/domicilio.h"

namespace rvx::percepciones {

const QString kTituloPercepciones = QStringLiteral("Percepciones");

namespace {

// A null column becomes an empty string, so a missing value and an empty one read the same.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
qint64 entero(const QVariant& v) { return domicilio::enteroGuardado(v); }

// An empty string fails, so ValidarTodo treats an empty agent the same as one with non-digits: not
// selected.
bool soloCifras(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

// Los valores que escriben el alta y la modificación, en el orden de las columnas de kDatos.
const QString kDatos = QStringLiteral("nCuit, cTipoComp, cComp, nCodConcepto, cRazSoc, nTipDocum, FecPer, nMontoImp, nImpuesto, "
                                      "nAdicional, nAlicuota");
QVariantList valores(const Percepcion& p) {
    const int signo = Signo(p.tipoComprobante);
    const Importes i = CalcularImportes(p.monto, p.alicuota);
    return {p.agente.columna(),
            p.tipoComprobante,
            p.comprobante,
            p.concepto,
            p.razonSocial,
            p.tipoDocumento,
            p.fecha.toString(Qt::ISODate),
            Redondear(p.monto) * signo,
            i.impuesto * signo,
            i.adicional * signo,
            Redondear(p.alicuota)};
}

// La C.U.I.T. y el documento del cliente se escriben solo cuando hay.
void escribirCliente(BaseDatos& bd, const Percepcion& p) {
    // The key is the row's full four-column key, taken from the new values. It must run after the
    // INSERT or UPDATE has put the row under that key, or no row matches.
    const QString donde = QStringLiteral(" WHERE nCuit = ? AND cTipoComp = ? AND cComp = ? AND nCodConcepto = ?");
    const QVariantList clave{p.agente.columna(), p.tipoComprobante, p.comprobante, p.concepto};
    if (!p.cliente.vacio()) bd.ejecutar(QStringLiteral("UPDATE [8264Percep] SET nCuit3 = ?") + donde, QVariantList{p.cliente.columna()} + clave);
    if (p.documento != 0) bd.ejecutar(QStringLiteral("UPDATE [8264Percep] SET nDocum = ?") + donde, QVariantList{double(p.documento)} + clave);
}

// Only a duplicate-key error is told apart; every other failure of the step is Fallo.
Grabado resultado(bool ok, const ManejadorEstandar& m) {
    if (ok) return Grabado::Bien;
    return m.ultimoError() == errbd::ClaveDuplicada ? Grabado::Duplicado : Grabado::Fallo;
}

}  // namespace

// ------------------------------------------------------------------ tipos de comprobante

void RecrearComprobantes(BaseDatos& bd) {
    // Each statement runs in its own try. A DROP that fails because the table is missing still
    // lets the CREATE and INSERTs run. If the table could not be dropped, the INSERTs hit the
    // primary key and fail quietly, leaving the existing rows.
    const QStringList sentencias{
        QStringLiteral("DROP TABLE [8264Comprobantes]"),
        QStringLiteral("CREATE TABLE [8264Comprobantes] (cTipoComp TEXT (1) CONSTRAINT PK PRIMARY KEY, cDesComp TEXT (20))"),
        QStringLiteral("INSERT INTO [8264Comprobantes] VALUES ('1', 'Factura A')"),
        QStringLiteral("INSERT INTO [8264Comprobantes] VALUES ('2', 'Factura B')"),
        QStringLiteral("INSERT INTO [8264Comprobantes] VALUES ('3', 'Recibo A')"),
        QStringLiteral("INSERT INTO [8264Comprobantes] VALUES ('4', 'Recibo B')"),
        QStringLiteral("INSERT INTO [8264Comprobantes] VALUES ('5', 'Nota de Crédito A')"),
        QStringLiteral("INSERT INTO [8264Comprobantes] VALUES ('6', 'Nota de Crédito B')")};
    for (const QString& s : sentencias) {
        try {
            bd.ejecutar(s);
        } catch (const ErrorBD&) {
        }
    }
}

// Ordering by rowid returns the types in insertion order, which after RecrearComprobantes is codes
// 1 to 6.
QList<TipoComprobante> TiposComprobante(BaseDatos& bd) {
    QList<TipoComprobante> r;
    for (const auto& f : bd.filas(QStringLiteral("SELECT cTipoComp, cDesComp FROM [8264Comprobantes] ORDER BY rowid")))
        r.append({texto(f.value(0)), texto(f.value(1))});
    return r;
}

// Any other code, including an empty one, gives +1.
int Signo(const QString& tipoComprobante) {
    return tipoComprobante == QLatin1String("5") || tipoComprobante == QLatin1String("6") ? -1 : 1;
}

// ------------------------------------------------------------------ importes y controles

Importes CalcularImportes(double monto, double tasa) {
    Importes i;
    // The total is rounded first and the additional is the remainder, so impuesto plus adicional
    // equals the shown total. Example: amount 100 at 2.5 gives total 2.50, impuesto 2.27 (2.2727…)
    // and adicional 0.23.
    i.total = Redondear(monto * tasa / 100.0);
    i.impuesto = Redondear(i.total / 1.1);
    i.adicional = Redondear(i.total - i.impuesto);
    return i;
}

// The checks run in a fixed order, and only the first failure is returned, with the field to
// focus. A C.U.I.T. or a document alone is enough for the client.
std::optional<FallaPercepcion> ValidarTodo(const DatosAValidar& d) {
    if (!soloCifras(d.agente))
        return FallaPercepcion{CampoPercepcion::Agente, QStringLiteral("Contribuyente no seleccionado.")};
    if (d.cliente.isEmpty() && d.documento.isEmpty())
        return FallaPercepcion{CampoPercepcion::Cliente, QStringLiteral("No existe (Cuit o Documento) del cliente.")};
    if (d.razonSocial.trimmed().isEmpty())
        return FallaPercepcion{CampoPercepcion::Razon, QStringLiteral("No existe (Razón Social) del cliente.")};
    if (d.comprobante.isEmpty())
        return FallaPercepcion{CampoPercepcion::Comprobante, QStringLiteral("No existe (Número) del comprobante.")};
    if (!d.hayFecha) return FallaPercepcion{CampoPercepcion::Fecha, QStringLiteral("No existe (Fecha) del comprobante.")};
    // An amount that can't be read and one that is zero or negative get different messages.
    // Negatives are refused because the sign comes only from the voucher type.
    const auto monto = LeerImporte(d.monto);
    if (!monto) return FallaPercepcion{CampoPercepcion::Monto, QStringLiteral("Escriba (Monto) de la percepción.")};
    if (*monto <= 0) return FallaPercepcion{CampoPercepcion::Monto, QStringLiteral("Escriba (Monto) mayor que cero.")};
    return std::nullopt;
}

// Blank is accepted so the field can be left empty. Any other length, 11 digits for example, is
// refused.
bool ComprobanteCompleto(const QString& digitos) { return digitos.isEmpty() || digitos.size() == 12; }

// A null or invalid date fails, and today itself is accepted.
bool FechaAceptable(const QDate& fecha) { return fecha.isValid() && fecha <= hoy(); }

QString TextoEliminar(const QString& comprobante) {
    // The number is padded on the left to 12 characters, then split 4 and the rest: "000100000123"
    // gives "0001-00000123". A shorter number shows leading blanks in the first part.
    const QString c = comprobante.rightJustified(12, QLatin1Char(' '));
    return QStringLiteral("El comprobante (%1-%2) será eliminado permanentemente.").arg(c.left(4), c.mid(4));
}

// ------------------------------------------------------------------ lectura y grabación

QList<FilaGrilla> LeerPercepciones(BaseDatos& bd, Cuit agente) {
    QList<FilaGrilla> r;
    // The INNER JOIN drops any row whose type code has no row in 8264Comprobantes.
    const auto filas = bd.filas(QStringLiteral("SELECT p.cTipoComp, p.cComp, p.nCodConcepto, p.nCuit3, p.nTipDocum, p.nDocum, p.cRazSoc, "
                                               "p.FecPer, p.nMontoImp, p.nImpuesto, p.nAdicional, p.nAlicuota, c.cDesComp AS DesComp "
                                               "FROM [8264Percep] p INNER JOIN [8264Comprobantes] c ON c.cTipoComp = p.cTipoComp "
                                               "WHERE p.nCuit = ? ORDER BY p.FecPer, p.cComp"),
                                {agente.columna()});
    for (const auto& f : filas) {
        FilaGrilla g;
        g.p.agente = agente;
        g.p.tipoComprobante = texto(f.value(0));
        g.p.comprobante = texto(f.value(1));
        g.p.concepto = int(entero(f.value(2)));
        g.p.cliente = Cuit::deColumna(f.value(3));
        // A null document type falls back to 1, the same default as Percepcion.
        g.p.tipoDocumento = f.value(4).isNull() ? 1 : int(entero(f.value(4)));
        g.p.documento = entero(f.value(5));
        g.p.razonSocial = texto(f.value(6));
        // Only the first 10 characters are parsed, so a stored value that carries a time still
        // reads as its date.
        g.p.fecha = QDate::fromString(texto(f.value(7)).left(10), Qt::ISODate);
        g.p.montoGuardado = f.value(8).toDouble();
        // The screen gets the positive amount, while the signed value stays in montoGuardado.
        g.p.monto = std::abs(g.p.montoGuardado);
        g.p.impuestoGuardado = f.value(9).toDouble();
        g.p.adicionalGuardado = f.value(10).toDouble();
        g.p.alicuota = f.value(11).toDouble();
        g.descripcionTipo = texto(f.value(12));
        r.append(g);
    }
    return r;
}

Grabado AgregarPercepcion(BaseDatos& bd, const Percepcion& p) {
    ManejadorEstandar m(kTituloPercepciones, QStringLiteral("cmdAgregar"));
    const bool ok = m.paso([&] {
        // confirmar is reached only when the insert and both client updates went through.
        Transaccion t(bd);
        bd.ejecutar(QStringLiteral("INSERT INTO [8264Percep] (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kDatos), valores(p));
        escribirCliente(bd, p);
        t.confirmar();
    });
    return resultado(ok, m);
}

Grabado ModificarPercepcion(BaseDatos& bd, const Clave& original, const Percepcion& p) {
    ManejadorEstandar m(kTituloPercepciones, QStringLiteral("cmdAgregar"));
    const bool ok = m.paso([&] {
        Transaccion t(bd);
        // The WHERE uses the new agent with the original type, number and concept.
        const int n = bd.ejecutar(QStringLiteral("UPDATE [8264Percep] SET nCuit = ?, cTipoComp = ?, cComp = ?, nCodConcepto = ?, "
                                                 "cRazSoc = ?, nTipDocum = ?, FecPer = ?, nMontoImp = ?, nImpuesto = ?, "
                                                 "nAdicional = ?, nAlicuota = ? "
                                                 "WHERE nCuit = ? AND cTipoComp = ? AND cComp = ? AND nCodConcepto = ?"),
                                  valores(p) + QVariantList{p.agente.columna(), original.tipoComprobante, original.comprobante,
                                                            original.concepto});
        // When no row matched, the row is gone. The step is failed with RegistroEliminado so the
        // handler reports it the same way as a database error.
        if (n == 0) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
        escribirCliente(bd, p);
        t.confirmar();
    });
    return resultado(ok, m);
}

bool EliminarPercepcion(BaseDatos& bd, Cuit agente, const Clave& clave) {
    ManejadorEstandar m(kTituloPercepciones, QStringLiteral("cmdEliminar"));
    return m.paso([&] {
        // Unlike the modification, the affected count is not checked here, so a key that matches
        // no row raises nothing.
        bd.ejecutar(QStringLiteral("DELETE FROM [8264Percep] WHERE nCuit = ? AND cTipoComp = ? AND cComp = ? AND nCodConcepto = ?"),
                    {agente.columna(), clave.tipoComprobante, clave.comprobante, clave.concepto});
    });
}

}  // namespace rvx::percepciones
