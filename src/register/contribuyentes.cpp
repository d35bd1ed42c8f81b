/*
 * Implements the register of direct taxpayers (type 'D'): reads a CUIT's row, agent periods and
 * activity list, converts screen texts into numbers, validates them, and saves or deletes
 * everything in one transaction. leerContribuyente combines the three reads. ValidarTodo and
 * actividadesAGrabar prepare what grabarContribuyente writes in four named steps: 8264Con,
 * 8264ParAgen, 8264Det, InicioActiv. eliminarContribuyente builds its steps from three fixed
 * tables plus whichever entries of kTablasBaja exist. Both writes run under
 * ManejadorEstandar::enTransaccion with the window title.
 */
#include "register/contribuyentes.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <sqlite3.h>
#include <utility>
#include <vector>

#include "common/errores.h"
#include "common/validacion.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "core/errorbd.h"

namespace rvx::padron {

const QString kTituloContribuyentes = QStringLiteral("Contribuyentes");
const QString kAlicuotaErronea = QStringLiteral("Alicuota errónea.");

// The deletion steps follow this order, after 8264Bol, 8264Det and 8264Con.
const QStringList kTablasBaja{QStringLiteral("8264ParAgen"), QStringLiteral("8264Percep"), QStringLiteral("8264Reten"),
                              QStringLiteral("8264PagCta"),  QStringLiteral("8264Pagos"),  QStringLiteral("InicioActiv"),
                              QStringLiteral("8264ReP"),     QStringLiteral("ContSocio"),  QStringLiteral("ContribImpuesto"),
                              QStringLiteral("UltRet")};

namespace {

// Null columns are read as empty text.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

using domicilio::calleAGuardar;
using domicilio::unBlancoSiVacio;
qint64 entero(const QVariant& v) { return domicilio::enteroGuardado(v); }

}  // namespace

// ------------------------------------------------------------------ lecturas

PeriodosAgente leerPeriodosAgente(BaseDatos& bd, Cuit cuit) {
    PeriodosAgente p;
    const auto filas = bd.filas(QStringLiteral("SELECT nPeriRet, nPeriPer FROM [8264ParAgen] WHERE nCuit = ?"), {cuit.columna()});
    // With no 8264ParAgen row both periods stay 0; with several rows only the first counts.
    if (!filas.isEmpty()) {
        p.retencion = entero(filas.first().value(0));
        p.percepcion = entero(filas.first().value(1));
    }
    return p;
}

QList<Actividad> leerActividades(BaseDatos& bd, Cuit cuit) {
    QList<Actividad> lista;
    // INNER JOIN: a detail row whose code is missing from 8264Rub is not returned. Rows come
    // ordered by nRubro, the 1, 2, 3… numbering that grabarContribuyente writes.
    const auto filas = bd.filas(QStringLiteral("SELECT d.nCodRubro, r.cNomExtend, d.nAlicuota FROM [8264Det] d "
                                               "INNER JOIN [8264Rub] r ON r.nCodRubro = d.nCodRubro "
                                               "WHERE d.nCuit = ? ORDER BY d.nRubro"),
                                {cuit.columna()});
    for (const auto& f : filas) lista.append({entero(f.value(0)), texto(f.value(1)), f.value(2).toDouble()});
    return lista;
}

ContribuyenteLeido leerContribuyente(BaseDatos& bd, Cuit cuit) {
    ContribuyenteLeido r;
    // Only the 'D' row is read; a client row of type 'I' with the same CUIT is ignored.
    const auto filas = bd.filas(QStringLiteral("SELECT cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, "
                                               "cBarrioDom, cEstPostal, cTel, nCodLoc FROM [8264Con] "
                                               "WHERE nCuit = ? AND cTipoCont = 'D'"),
                                {cuit.columna()});
    if (!filas.isEmpty()) {
        const auto& f = filas.first();
        Contribuyente c;
        c.cuit = cuit;
        c.razonSocial = texto(f.value(0));
        c.codigoCalle = entero(f.value(1));
        c.nombreCalle = domicilio::calleGuardada(f.value(2));
        c.numero = entero(f.value(3));
        c.piso = texto(f.value(4));
        c.depto = texto(f.value(5));
        c.barrio = texto(f.value(6));
        c.estacionPostal = texto(f.value(7));
        c.telefono = texto(f.value(8));
        c.codigoLocalidad = entero(f.value(9));
        // The locality is looked up only when the row exists; a code missing from the catalog
        // leaves r.localidad empty.
        r.localidad = domicilio::buscarLocalidad(bd, c.codigoLocalidad);
        r.datos = c;
    }
    // Only the period read is guarded. On failure the cursor is restored before the message and
    // r.periodos keeps its zeros; the remaining reads still run.
    try {
        r.periodos = leerPeriodosAgente(bd, cuit);
    } catch (const ErrorBD& e) {
        cursorNormal();
        mostrarMensaje(QStringLiteral("Error %1,\n%2\nParAgen_Forma").arg(e.numero()).arg(e.descripcion()));
    }
    // Activities are read even when there is no 'D' row for the CUIT.
    r.actividades = leerActividades(bd, cuit);
    return r;
}

std::optional<Actividad> buscarActividad(BaseDatos& bd, qint64 codigo) {
    const auto filas = bd.filas(QStringLiteral("SELECT cNomExtend, nAlicuota FROM [8264Rub] WHERE nCodRubro = ?"),
                                {double(codigo)});
    if (filas.isEmpty()) return std::nullopt;
    return Actividad{codigo, texto(filas.first().value(0)), filas.first().value(1).toDouble()};
}

// ------------------------------------------------------------------ textos de los campos

QString digitos(const QString& s) { return Digitos(s); }

std::optional<double> leerNumero(const QString& s) { return LeerImporte(s); }

QString formatoAlicuota(double valor) { return formatearNumero(valor, QStringLiteral("#,##0.00")); }

QString alicuotaParaEditar(double valor) { return formatearNumero(valor, QStringLiteral("0.00")); }

// Both ends are inclusive: 0 and 99.99 pass, while -0.01 and 100 fail.
bool alicuotaValida(double valor) { return valor >= 0 && valor <= 99.99; }

// ------------------------------------------------------------------ controles

std::optional<FallaValidacion> ValidarTodo(const DatosAValidar& d) {
    const QString error = QStringLiteral("Error");
    // A locality text with no digit (for example "  ") counts as 0 and fails the locality check.
    const auto v = domicilio::validar(d.razonSocial, d.nombreCalle, numeroDeCampo(d.codigoLocalidad).value_or(0));
    switch (v.campo) {
    case domicilio::Falta::Nombre:
        // A missing name has no icon, no title and no tab, unlike the other failures, which are
        // critical and switch to their tab.
        return FallaValidacion{v.texto, Icono::Ninguno, QString(), Pestana::Ninguna, CampoValidado::Razon};
    case domicilio::Falta::Calle:
        return FallaValidacion{v.texto, Icono::Critico, error, Pestana::Domicilio, CampoValidado::Calle};
    case domicilio::Falta::Localidad:
        return FallaValidacion{v.texto, Icono::Critico, error, Pestana::Domicilio, CampoValidado::Localidad};
    case domicilio::Falta::Nada: break;
    }
    // Only the first activity row is checked, and any digit in it is enough.
    if (!numeroDeCampo(d.codigoPrimeraActividad))
        return FallaValidacion{QStringLiteral("Ingrese Actividades."), Icono::Critico, error, Pestana::Actividades,
                               CampoValidado::PrimeraActividad};
    return std::nullopt;
}

// ------------------------------------------------------------------ grabación

QList<Actividad> actividadesAGrabar(const QList<FilaActividad>& filas) {
    QList<Actividad> lista;
    for (const FilaActividad& f : filas) {
        const auto codigo = numeroDeCampo(f.codigo);
        // Example: rows {"", "5"} and {"123", "abc"} give a single activity, 123, with alícuota 0.
        if (!codigo) continue;
        lista.append({*codigo, QString(), leerNumero(f.alicuota).value_or(0)});
    }
    return lista;
}

bool grabarContribuyente(BaseDatos& bd, const Contribuyente& c, const QList<Actividad>& actividades,
                         const PeriodosAgente& periodos, bool nuevo) {
    // The wait cursor lasts until the function returns, including the whole transaction.
    const CursorEspera espera;
    const double cuit = c.cuit.columna();
    // The order fits both statements: the first ten values follow the INSERT columns and the
    // UPDATE SET list, and cuit comes last for nCuit in either one. unBlancoSiVacio runs before
    // left(), so a blank field still saves as one blank.
    const QVariantList valores{c.razonSocial.left(30),
                               double(c.numero),
                               unBlancoSiVacio(c.barrio).left(15),
                               c.estacionPostal.left(6),
                               c.telefono.left(15),
                               unBlancoSiVacio(c.piso).left(2),
                               double(c.codigoCalle),
                               unBlancoSiVacio(c.depto).left(3),
                               double(c.codigoLocalidad),
                               calleAGuardar(c.nombreCalle).left(22),
                               cuit};

    // Each lambda is one transaction step. They capture by reference and only read their inputs,
    // so running a step again writes the same data.
    auto fila = [&] {
        if (nuevo) {
            bd.ejecutar(QStringLiteral("INSERT INTO [8264Con] (cRazSoc, nNroDom, cBarrioDom, cEstPostal, cTel, cPisoDom, "
                                       "nCodCalle, cDeptoDom, nCodLoc, cNomCalle, nCuit, cTipoCont) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'D')"),
                        valores);
        } else if (bd.ejecutar(QStringLiteral("UPDATE [8264Con] SET cRazSoc = ?, nNroDom = ?, cBarrioDom = ?, "
                                              "cEstPostal = ?, cTel = ?, cPisoDom = ?, nCodCalle = ?, cDeptoDom = ?, "
                                              "nCodLoc = ?, cNomCalle = ? WHERE nCuit = ? AND cTipoCont = 'D'"),
                               valores) == 0) {
            // Otro proceso lo dio de baja mientras se lo veía: no se lo vuelve a crear a escondidas.
            throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
        }
    };
    auto agente = [&] {
        // The bound order nPeriRet, nPeriPer, nCuit fits both the UPDATE and the INSERT. The
        // UPDATE also resets nCodEstR and nCodEstP to 0.
        const QVariantList v{double(periodos.retencion), double(periodos.percepcion), cuit};
        // Los pagos a cuenta habilitados (nPeriPCta, nCodEstPC, nCorrePCta) se conservan: corregir el
        // domicilio no los deshabilita.
        if (bd.ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nCodEstR = 0, nCodEstP = 0, nPeriRet = ?, nPeriPer = ? "
                                       "WHERE nCuit = ?"),
                        v) == 0)
            bd.ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nPeriRet, nPeriPer, nCuit, nCodEstR, nCodEstP, "
                                       "nCodEstPC, nCorrePCta, nPeriPCta) VALUES (?, ?, ?, 0, 0, 0, 0, 0)"),
                        v);
    };
    auto lista = [&] {
        // The old list is deleted and fully rewritten, so removed or reordered rows leave nothing
        // behind.
        bd.ejecutar(QStringLiteral("DELETE FROM [8264Det] WHERE nCuit = ?"), {cuit});
        auto s = bd.preparar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, ?, ?, ?)"));
        int orden = 0;
        for (const Actividad& a : actividades) {
            // The prepared statement is reset before each new binding so it can run again. The
            // empty loop steps until paso reports no more work.
            sqlite3_reset(s->manejador());
            // orden starts at 1, and each alícuota goes through Redondear before it is stored.
            s->enlazar({cuit, ++orden, double(a.codigo), Redondear(a.alicuota)});
            while (s->paso(true)) {
            }
        }
    };
    auto inicio = [&] {
        // cuit is bound twice, once per placeholder. The row is inserted only if none exists, so a
        // modification or a retry adds no duplicate.
        bd.ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCuit) SELECT ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM InicioActiv WHERE nCuit = ?)"),
                    {cuit, cuit});
    };

    ManejadorEstandar m(kTituloContribuyentes, QString());
    // The four steps run in this order inside one transaction, named Agregar or Modificar by
    // operation.
    return m.enTransaccion(bd, nuevo ? QStringLiteral("Agregar") : QStringLiteral("Modificar"),
                           {{QStringLiteral("Grabar8264Con"), fila},
                            {QStringLiteral("Grabar8264ParAgen"), agente},
                            {QStringLiteral("Grabar8264Det"), lista},
                            {QStringLiteral("GrabarInicioActiv"), inicio}});
}

bool eliminarContribuyente(BaseDatos& bd, Cuit cuit) {
    const CursorEspera espera;
    const double n = cuit.columna();
    std::vector<PasoTransaccion> pasos;
    // Each step keeps its own copies of n, tabla and condicion because it runs after borrar and
    // the loop below have returned; only bd is held by reference.
    auto borrar = [&bd, n](const QString& tabla, const QString& condicion = QString()) {
        return PasoTransaccion{QStringLiteral("Eliminar%1").arg(tabla), [&bd, n, tabla, condicion] {
                                   // condicion follows the placeholder directly: for 8264Con the
                                   // statement ends "WHERE nCuit = ? AND cTipoCont = 'D'".
                                   bd.ejecutar(QStringLiteral("DELETE FROM %1 WHERE nCuit = ?%2").arg(BaseDatos::nombre(tabla), condicion), {n});
                               }};
    };
    pasos.push_back(borrar(QStringLiteral("8264Bol")));
    pasos.push_back(borrar(QStringLiteral("8264Det")));
    pasos.push_back(borrar(QStringLiteral("8264Con"), QStringLiteral(" AND cTipoCont = 'D'")));
    for (const QString& tabla : kTablasBaja) {
        // An empty real name means the table is not in the database, so no step is added for it.
        const QString real = bd.nombreReal(tabla);
        if (!real.isEmpty()) pasos.push_back(borrar(real));
    }
    ManejadorEstandar m(kTituloContribuyentes, QString());
    return m.enTransaccion(bd, QStringLiteral("Eliminar"), pasos);
}

QString preguntaEliminar(const QString& razonSocial) {
    return QStringLiteral("El contribuyente (%1) será eliminado.\n\n¿Está seguro que desea eliminarlo?").arg(razonSocial);
}

}  // namespace rvx::padron
