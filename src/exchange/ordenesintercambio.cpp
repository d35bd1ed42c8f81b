/*
 * Provides the command-line orders for exchanging data with other installations: replacing the
 * fixed data from a transfer file, exporting those fixed data, and writing the period detail files
 * for retentions, perceptions and payments on account. Each order derives from ComandoConBase,
 * receives the already open database in trabajar and returns 0 on success, 1 when the work fails
 * and 2 on wrong arguments. Numbered errors are caught inside each order and written to the error
 * stream rather than propagated. registrarComandosIntercambio adds the five orders to the shared
 * registry.
 */
#include "exchange/ordenesintercambio.h"

#include <QDir>

#include "core/basedatos.h"
#include "core/comandos.h"
#include "core/errorbd.h"
#include "core/errordisco.h"
#include "core/textoserror.h"
#include "common/impresion.h"
#include "exchange/datosfijos.h"
#include "exchange/diskette.h"

namespace rvx {

namespace {

using namespace intercambio;

const QString kDestino = QStringLiteral("--destino");
const QString kReemplazar = QStringLiteral("--reemplazar");

class OrdenDatosFijos : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("datos-fijos"); }
    QString descripcion() const override {
        return QStringLiteral("reemplaza los datos fijos de la base por los de CARPETA_CON_TRANSF/TRANSF.MDB");
    }
    QString libres() const override { return QStringLiteral("CARPETA_CON_TRANSF"); }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        // Only one free argument, the folder, is accepted; any extra ones are echoed back with the
        // usage text and the exit code is 2.
        if (opciones.libres.size() != 1) {
            error << "Argumento de más: " << opciones.libres.mid(1).join(QLatin1Char(' ')) << ".\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        // An empty result means the transfer file is not in that folder; the message shows the
        // full path where it was expected, built from the folder and kArchivoTransferencia.
        const QString archivo = BuscarTransferencia(opciones.libres.first());
        if (archivo.isEmpty()) {
            error << "El archivo " << QDir::toNativeSeparators(QDir(opciones.libres.first()).filePath(kArchivoTransferencia))
                  << " no fue encontrado.\n";
            return 1;
        }
        bool todas = true;
        QList<ResultadoTabla> resultado;
        try {
            // Called once per table: a numbered error while replacing that table is reported with
            // the table's transfer name, and returning false lets ActualizarDatosFijos go on with
            // the next table, while todas remembers that the run was partial.
            resultado = ActualizarDatosFijos(bd, archivo, [&](const TablaFija& t, const std::function<void()>& reemplazar) {
                try {
                    reemplazar();
                    return true;
                } catch (const ErrorNumerado& e) {
                    error << t.transferencia << ": " << cuadroError(e.numero(), e.descripcion()) << "\n";
                    todas = false;
                    return false;
                }
            });
        } catch (const ErrorNumerado& e) {
            error << cuadroError(e.numero(), e.descripcion()) << "\n";
            return 1;
        }
        // Only tables that were really replaced are printed, each with its row count; the exit
        // code is still 1 if any table failed.
        for (const ResultadoTabla& r : resultado)
            if (r.reemplazada) salida << r.tabla.trabajo << ": " << r.filas << "\n";
        return todas ? 0 : 1;
    }
};

class OrdenExportar : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("exportar-datos-fijos"); }
    QString descripcion() const override {
        return QStringLiteral("escribe CARPETA/TRANSF.MDB con los datos fijos de la base (reemplaza uno existente solo con --reemplazar)");
    }
    QList<Opcion> opciones() const override {
        // The base options are extended with the destination folder and the replace flag read back
        // by opciones.bandera.
        return ComandoConBase::opciones() << Opcion{kDestino, QStringLiteral("CARPETA"), true} << Opcion{kReemplazar, QString(), false, true};
    }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        try {
            // Returns the path actually written, which is printed with native separators.
            const QString escrito = intercambio::ExportarDatosFijos(bd, opciones.value(kDestino), opciones.bandera(kReemplazar));
            salida << "Transferencia: " << QDir::toNativeSeparators(escrito) << "\n";
            return 0;
        } catch (const ErrorNumerado& e) {
            error << cuadroError(e.numero(), e.descripcion()) << "\n";
            return 1;
        }
    }
};

const QString kCuit = QStringLiteral("--cuit");
const QString kPeriodo = QStringLiteral("--periodo");

// "diskette retenciones|percepciones|pagos-a-cuenta": el archivo de detalle del período en --destino.
class OrdenDiskette : public ComandoConBase {
public:
    // One class serves the three detail kinds; clase_ is the word used in the command name and in
    // the description.
    OrdenDiskette(TipoDiskette tipo, QString clase) : tipo_(tipo), clase_(std::move(clase)) {}
    QString nombre() const override { return QStringLiteral("diskette ") + clase_; }
    QString descripcion() const override {
        return tipo_ == TipoDiskette::PagosACuenta
                   ? QStringLiteral("escribe en CARPETA el detalle de pagos a cuenta del período habilitado del contribuyente")
                   : QStringLiteral("escribe en CARPETA el detalle de %1 del agente en el período").arg(clase_);
    }
    QList<Opcion> opciones() const override {
        QList<Opcion> r = ComandoConBase::opciones();
        r << Opcion{kCuit, QStringLiteral("CUIT"), true};
        // Payments on account take no period option, because the period comes from the taxpayer's
        // enabled entries.
        if (tipo_ != TipoDiskette::PagosACuenta) r << Opcion{kPeriodo, QStringLiteral("MM/AAAA"), true};
        r << Opcion{kDestino, QStringLiteral("CARPETA"), true};
        return r;
    }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        // The CUIT is checked before the database is touched, so a bad one gives exit code 2 with
        // the usage text.
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        if (!cuit) {
            error << "C.U.I.T. Inválido.\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        int periodo = 0;
        try {
            if (tipo_ == TipoDiskette::PagosACuenta) {
                // If the CUIT has several enabled entries, the last one found wins; with none,
                // periodo stays 0 and the order ends with 1.
                for (const HabilitadoPagos& h : HabilitadosPagosACuenta(bd))
                    if (h.cuit == *cuit) periodo = h.periodo;
                if (periodo == 0) {
                    error << kSinHabilitados << "\n";
                    return 1;
                }
            } else {
                const auto p = periodoDeOpcion(opciones.value(kPeriodo));
                if (!p) {
                    error << "Período inválido: " << opciones.value(kPeriodo) << " (MM/AAAA).\nUso: rvx-varno " << uso() << "\n";
                    return 2;
                }
                // The month and year are turned into the stored period value, and the detail file
                // is only written when the declaration for that agent and period was issued.
                periodo = PeriodoAgente(p->mes, p->anio);
                if (!DeclaracionEmitida(bd, tipo_, *cuit, periodo)) {
                    error << (tipo_ == TipoDiskette::Retenciones ? kSinDDJJRetenciones : kSinDDJJPercepciones) << "\n";
                    return 1;
                }
            }
            const QList<QByteArray> registros = RegistrosDiskette(bd, tipo_, *cuit, periodo);
            // With no records nothing is written.
            if (registros.isEmpty()) {
                error << kSinRegistros << "\n";
                return 1;
            }
            // When space runs out the callback prints the notice and returns false; an empty
            // returned path means the file was not finished.
            const QString escrito = EscribirDiskette(registros, opciones.value(kDestino), NombreDiskette(tipo_, *cuit, periodo),
                                                     [&] { error << kSinEspacio << "\n"; return false; });
            if (escrito.isEmpty()) {
                error << kNoTermino << "\n";
                return 1;
            }
            salida << "Diskette: " << QDir::toNativeSeparators(escrito) << "\n" << "Registros: " << registros.size() << "\n";
            return 0;
        } catch (const ErrorNumerado& e) {
            // Any numbered error also adds the not-finished notice, so the user knows no complete
            // file was left.
            error << cuadroError(e.numero(), e.descripcion()) << "\n" << kNoTermino << "\n";
            return 1;
        }
    }

private:
    TipoDiskette tipo_;
    QString clase_;
};

}  // namespace

void registrarComandosIntercambio() {
    auto& r = RegistroComandos::instancia();
    // Registration happens once: finding "datos-fijos" already there is taken to mean all five
    // orders are registered.
    if (r.buscar(QStringLiteral("datos-fijos"))) return;
    r.registrar(std::make_unique<OrdenDatosFijos>());
    r.registrar(std::make_unique<OrdenExportar>());
    r.registrar(std::make_unique<OrdenDiskette>(TipoDiskette::Retenciones, QStringLiteral("retenciones")));
    r.registrar(std::make_unique<OrdenDiskette>(TipoDiskette::Percepciones, QStringLiteral("percepciones")));
    r.registrar(std::make_unique<OrdenDiskette>(TipoDiskette::PagosACuenta, QStringLiteral("pagos-a-cuenta")));
}

}  // namespace rvx
