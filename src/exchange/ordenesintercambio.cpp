#include "exchange/ordenesintercambio.h"

#include <QDir>

#include "core/basedatos.h"
#include "core/comandos.h"
#include "core/errorbd.h"
#include "core/errordisco.h"
#include "core/textoserror.h"
#include "exchange/datosfijos.h"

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
        if (opciones.libres.size() != 1) {
            error << "Argumento de más: " << opciones.libres.mid(1).join(QLatin1Char(' ')) << ".\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        const QString archivo = BuscarTransferencia(opciones.libres.first());
        if (archivo.isEmpty()) {
            error << "El archivo " << QDir::toNativeSeparators(QDir(opciones.libres.first()).filePath(kArchivoTransferencia))
                  << " no fue encontrado.\n";
            return 1;
        }
        bool todas = true;
        QList<ResultadoTabla> resultado;
        try {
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
        return ComandoConBase::opciones() << Opcion{kDestino, QStringLiteral("CARPETA"), true} << Opcion{kReemplazar, QString(), false, true};
    }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        try {
            const QString escrito = intercambio::ExportarDatosFijos(bd, opciones.value(kDestino), opciones.bandera(kReemplazar));
            salida << "Transferencia: " << QDir::toNativeSeparators(escrito) << "\n";
            return 0;
        } catch (const ErrorNumerado& e) {
            error << cuadroError(e.numero(), e.descripcion()) << "\n";
            return 1;
        }
    }
};

}  // namespace

void registrarComandosIntercambio() {
    auto& r = RegistroComandos::instancia();
    if (r.buscar(QStringLiteral("datos-fijos"))) return;
    r.registrar(std::make_unique<OrdenDatosFijos>());
    r.registrar(std::make_unique<OrdenExportar>());
}

}  // namespace rvx
