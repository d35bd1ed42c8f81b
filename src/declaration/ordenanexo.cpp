/*
 * Registers the windowless "anexo" command, which imports withholding and perception files into
 * one taxpayer's annex for one period. trabajar first checks --cuit and --periodo. It then builds
 * a PedidoImportacion with absolute file paths and the log folder, confirms that the taxpayer
 * exists, hands the request to ImportarAnexo and prints its counts. Exit codes are 2 for bad
 * options. They are 1 for a missing taxpayer, a numbered error, a blocked import or any file read
 * failure, and 0 otherwise.
 */
#include "declaration/ordenanexo.h"

#include <QDir>

#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/errorbd.h"
#include "core/errordisco.h"
#include "core/textoserror.h"
#include "declaration/importacionanexo.h"
#include "register/contribuyentes.h"

namespace rvx {

namespace {

const QString kCuit = QStringLiteral("--cuit");
const QString kPeriodo = QStringLiteral("--periodo");

class OrdenAnexo : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("anexo"); }
    QString descripcion() const override {
        return QStringLiteral("importa archivos de retenciones y percepciones sufridas al anexo de la declaración del período; "
                              "escribe Resultados.log en la carpeta del programa");
    }
    // The base command's options come first, then --cuit and --periodo with the placeholders shown
    // in the usage text.
    QList<Opcion> opciones() const override {
        return ComandoConBase::opciones() << Opcion{kCuit, QStringLiteral("CUIT"), true} << Opcion{kPeriodo, QStringLiteral("MM/AAAA"), true};
    }
    QString libres() const override { return QStringLiteral("ARCHIVO..."); }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        if (!cuit) {
            error << kCuitInvalido << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        const auto periodo = periodoDeOpcion(opciones.value(kPeriodo));
        if (!periodo) {
            error << "Período inválido: " << opciones.value(kPeriodo) << " (MM/AAAA).\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        declaracion::PedidoImportacion pedido;
        pedido.anio = periodo->anio;
        pedido.mes = periodo->mes;
        // Each free argument is made absolute against the current directory before it reaches the
        // import.
        for (const QString& a : opciones.libres) pedido.archivos << QDir::current().absoluteFilePath(a);
        pedido.carpetaRegistro = carpetaRegistros();
        declaracion::ResultadoImportacion r;
        // The taxpayer lookup shares the import's try block, so a numbered error from either is
        // printed as an error box and ends with code 1.
        try {
            if (!padron::leerContribuyente(bd, *cuit).datos) {
                error << "Contribuyente no encontrado.\n";
                return 1;
            }
            r = declaracion::ImportarAnexo(bd, pedido);
        } catch (const ErrorNumerado& e) {
            error << cuadroError(e.numero(), e.descripcion()) << "\n";
            return 1;
        }
        // Read failures are listed file by file but do not stop the summary; they only turn the
        // final exit code into 1.
        for (const auto& falla : r.erroresLectura) error << falla.archivo << ": " << falla.texto() << "\n";
        salida << "Registro: " << QDir::toNativeSeparators(r.registro) << "\n";
        salida << "Errores encontrados: " << r.problemas << "\n";
        salida << "Registros importados: " << r.importadas << "\n";
        // A blocked result means nothing was imported, so the log path is repeated on the error
        // stream.
        if (r.bloqueada()) {
            error << "No se importó nada: vea " << QDir::toNativeSeparators(r.registro) << ".\n";
            return 1;
        }
        return r.erroresLectura.isEmpty() ? 0 : 1;
    }
};

}  // namespace

// The registry is checked by name first, so repeated calls leave a single "anexo" command.
void registrarOrdenAnexo() {
    if (!RegistroComandos::instancia().buscar(QStringLiteral("anexo")))
        RegistroComandos::instancia().registrar(std::make_unique<OrdenAnexo>());
}

}  // namespace rvx
