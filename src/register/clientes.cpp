/*
 * Reads, checks and writes the client and supplier rows of [8264Con], always filtered by
 * kTipoCliente so a type 'D' row with the same CUIT stays out of reach. AbrirGrilla gives a
 * read-only snapshot for the grid. LeerDeGrilla takes the CUIT of one grid row and rereads that
 * row through AbrirCliente, whose editable set is the one Agregar, Modificar and Eliminar then
 * work on. Agregar and Modificar share escribirCampos, so both write the same fields in the same
 * order, and their failures go through ManejadorEstandar.
 */
#include "register/clientes.h"

#include <cmath>

#include "common/errores.h"
#include "core/errorbd.h"
#include "core/mensajes.h"

namespace rvx::clientes {

// The type letter appears in every query and every write of this file; it is what separates these
// rows from the 'D' rows of the same table.
const QString kTipoCliente = QStringLiteral("I");

namespace {


using domicilio::unBlancoSiVacio;
// Numbers are stored as DOUBLE: rounding gives the integer back, and a null column gives 0.
qint64 entero(const QVariant& v) { return domicilio::enteroGuardado(v); }

// Los campos en el orden en que siempre se escribieron; nCuit lo pone solo el alta.
void escribirCampos(RowSet& rs, const Cliente& c) {
    rs.setCampo(QStringLiteral("cRazSoc"), c.razonSocial);
    rs.setCampo(QStringLiteral("nNroDom"), double(c.numero));
    rs.setCampo(QStringLiteral("cBarrioDom"), unBlancoSiVacio(c.barrio));
    rs.setCampo(QStringLiteral("cPisoDom"), unBlancoSiVacio(c.piso));
    rs.setCampo(QStringLiteral("nCodCalle"), double(c.codigoCalle));
    rs.setCampo(QStringLiteral("cDeptoDom"), unBlancoSiVacio(c.depto));
    rs.setCampo(QStringLiteral("nCodLoc"), double(c.codigoLocalidad));
    rs.setCampo(QStringLiteral("cTipoCont"), kTipoCliente);
    rs.setCampo(QStringLiteral("cNomCalle"), domicilio::calleAGuardar(c.nombreCalle));
    rs.actualizar();
}

}  // namespace

std::shared_ptr<RowSet> AbrirGrilla(BaseDatos& bd) {
    return bd.abrirRowSet(QStringLiteral("SELECT * FROM [8264Con] WHERE cTipoCont = ? ORDER BY nCuit"), TipoRowSet::Snapshot,
                          {kTipoCliente});
}

std::shared_ptr<RowSet> AbrirCliente(BaseDatos& bd, Cuit cuit) {
    // Both key columns are bound, so a 'D' row with the same CUIT never enters this set; an empty
    // set means the client is not loaded.
    return bd.abrirEdicion(QStringLiteral("8264Con"), {QStringLiteral("nCuit"), QStringLiteral("cTipoCont")},
                           QStringLiteral("nCuit = ? AND cTipoCont = ?"), {cuit.columna(), kTipoCliente});
}

Cliente LeerFila(const RowSet& rs) {
    Cliente c;
    c.cuit = Cuit::deColumna(rs.campo(QStringLiteral("nCuit")));
    c.razonSocial = rs.campo(QStringLiteral("cRazSoc")).toString();
    c.codigoCalle = entero(rs.campo(QStringLiteral("nCodCalle")));
    c.nombreCalle = domicilio::calleGuardada(rs.campo(QStringLiteral("cNomCalle")));
    c.numero = entero(rs.campo(QStringLiteral("nNroDom")));
    c.piso = rs.campo(QStringLiteral("cPisoDom")).toString();
    c.depto = rs.campo(QStringLiteral("cDeptoDom")).toString();
    c.barrio = rs.campo(QStringLiteral("cBarrioDom")).toString();
    c.codigoLocalidad = entero(rs.campo(QStringLiteral("nCodLoc")));
    return c;
}

Cliente LeerDeGrilla(BaseDatos& bd, const RowSet& grilla, int fila) {
    const int i = grilla.indiceCampo(QStringLiteral("nCuit"));
    // A stale row number or a grid without nCuit raises SinRegistroActual here, before anything
    // outside the grid is read.
    if (fila < 0 || fila >= grilla.cantidad() || i < 0)
        throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
    const Cuit cuit = Cuit::deColumna(grilla.valor(fila, i));

    // Reread by key: an empty set means the row was deleted after the grid was loaded.
    const auto actual = AbrirCliente(bd, cuit);
    if (actual->eof()) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
    return LeerFila(*actual);
}

domicilio::Validacion Validar(const Cliente& c) { return domicilio::validar(c.razonSocial, c.nombreCalle, c.codigoLocalidad); }

bool Agregar(RowSet& rs, const Cliente& c, const QString& titulo) {
    ManejadorEstandar manejador(titulo, QStringLiteral("AddNewPer"));
    bool guardado = false;
    manejador.paso([&] {
        // cancelar first drops any add or edit still pending on the set, so each run of the step
        // starts a fresh row. guardado becomes true only after actualizar inside escribirCampos
        // has returned.
        rs.cancelar();
        rs.agregar();
        rs.setCampo(QStringLiteral("nCuit"), c.cuit.columna());
        escribirCampos(rs, c);
        guardado = true;
    });
    // On failure the half-filled row is dropped, so the set does not stay in add mode.
    if (!guardado) rs.cancelar();
    return guardado;
}

bool Modificar(RowSet& rs, const Cliente& c, const QString& titulo) {
    ManejadorEstandar manejador(titulo, QStringLiteral("AddNewPer"));
    bool guardado = false;
    manejador.paso([&] {
        // Any edit still pending on the set is dropped before editing starts again.
        rs.cancelar();
        // Si otro la cambió y el usuario eligió reintentar, se escribe sobre lo que hay ahora; sin releer,
        // el control de bloqueo optimista volvería a fallar igual en cada intento.
        if (manejador.ultimoError() == errbd::CambiadoPorOtro) rs.reconsultar();
        rs.editar();
        escribirCampos(rs, c);
        guardado = true;
    });
    if (!guardado) rs.cancelar();
    return guardado;
}

bool Eliminar(RowSet& rs, const QString& titulo) {
    try {
        rs.cancelar();
        // Por la clave y no por la posición en el conjunto: aunque el motor haya vuelto a usar el
        // número interno de la fila, lo que se borra es siempre el cliente de tipo 'I' de este CUIT.
        const Cuit cuit = Cuit::deColumna(rs.campo(QStringLiteral("nCuit")));
        const int n = rs.baseDatos()->ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE nCuit = ? AND cTipoCont = ?"),
                                               {cuit.columna(), kTipoCliente});
        // Zero deleted rows means someone else already removed it; that case takes the same path
        // as a RegistroEliminado raised by the database layer and counts as success.
        if (n == 0) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
        // The set is queried again so that it reflects the deletion.
        rs.reconsultar();
    } catch (const ErrorBD& e) {
        if (e.numero() == errbd::RegistroEliminado) return true;
        mostrarMensaje(cuadroErrorEspaciado(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar,
                       titulo + QStringLiteral(" (Eliminar)"));
        return false;
    }
    return true;
}

}  // namespace rvx::clientes
