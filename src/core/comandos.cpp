#include "core/comandos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mantenimiento.h"

namespace rvx {

QString Comando::opcion(const QStringList& a, const QString& nombre) {
    const int i = int(a.indexOf(nombre));
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
}

int ComandoConBase::ejecutar(const QStringList& argumentos, QTextStream& salida, QTextStream& error) {
    QString carpeta = opcion(argumentos, QStringLiteral("--carpeta"));
    if (carpeta.isEmpty() && argumentos.contains(QStringLiteral("--carpeta"))) {
        error << "Falta la carpeta después de --carpeta.\n";
        return 2;
    }
    if (carpeta.isEmpty()) carpeta = leerPerfil(kSeccionPerfil, kClavePath);
    if (carpeta.isEmpty()) {
        error << "No se sabe dónde está la base de datos: indique --carpeta DIR.\n";
        return 2;
    }
    Estado& e = estado();
    e.RutaAplicacion = rutaAplicacion();
    e.CadenaConexion = QStringLiteral(";PWD=") + claveActual();
    e.CarpetaBase = QDir::cleanPath(carpeta);
    e.ArchivoBase = rutaBaseEn(e.CarpetaBase);
    if (abrirAntes()) {
        try {
            e.BaseDatos = BaseDatos::abrir(e.ArchivoBase, false, e.CadenaConexion);
        } catch (const ErrorBD& err) {
            error << "Error " << err.numero() << "\n" << err.descripcion() << "\n";
            return 1;
        }
    }
    const int r = trabajar(argumentos, salida, error);
    cerrarBaseDatos();
    return r;
}

RegistroComandos& RegistroComandos::instancia() {
    static RegistroComandos r;
    return r;
}

void RegistroComandos::registrar(std::unique_ptr<Comando> c) {
    const QString n = c->nombre();
    comandos_[n] = std::move(c);
}

Comando* RegistroComandos::buscar(const QString& nombre) const {
    const auto it = comandos_.find(nombre);
    return it == comandos_.end() ? nullptr : it->second.get();
}

QStringList RegistroComandos::nombres() const {
    QStringList r;
    for (const auto& [n, c] : comandos_) r << n;
    return r;
}

int ejecutarComando(const QStringList& argumentos, QTextStream& salida, QTextStream& error) {
    if (argumentos.isEmpty()) return 2;
    const QString orden = argumentos.first();
    if (orden == QLatin1String("--version") || orden == QLatin1String("version")) {
        salida << "RVX-Varno " << RVX_VERSION << "\n";
        return 0;
    }
    auto& registro = RegistroComandos::instancia();
    if (orden == QLatin1String("--help") || orden == QLatin1String("ayuda")) {
        salida << "Uso: rvx-varno [ORDEN [opciones]]\nSin orden abre la ventana del programa.\nÓrdenes:\n";
        for (const QString& n : registro.nombres()) salida << "  " << n << "  " << registro.buscar(n)->ayuda() << "\n";
        return 0;
    }
    Comando* c = registro.buscar(orden);
    if (!c) {
        error << "Orden desconocida: " << orden << ". Use \"rvx-varno --help\".\n";
        return 2;
    }
    return c->ejecutar(argumentos.mid(1), salida, error);
}

namespace {

class NuevaBase : public Comando {
public:
    QString nombre() const override { return QStringLiteral("nueva-base"); }
    QString ayuda() const override {
        return QStringLiteral("--carpeta DIR: crea DIR/RVX-VARNO.mdb a partir de la base entregada (no sobrescribe)");
    }
    int ejecutar(const QStringList& a, QTextStream& salida, QTextStream& error) override {
        const QString carpeta = opcion(a, QStringLiteral("--carpeta"));
        if (carpeta.isEmpty()) {
            error << "Uso: rvx-varno nueva-base --carpeta DIR\n";
            return 2;
        }
        const QString entregada = buscarArchivo(rutaAplicacion(), kNombreEntregada);
        if (entregada.isEmpty()) {
            error << "No se encuentra la base entregada " << QDir(rutaAplicacion()).filePath(kNombreEntregada) << ".\n";
            return 1;
        }
        if (!QDir().mkpath(carpeta)) {
            error << "No se pudo crear la carpeta " << carpeta << ".\n";
            return 1;
        }
        const QString existente = buscarArchivo(carpeta, kNombreBase);
        if (!existente.isEmpty()) {
            error << "Ya existe " << existente << "; no se sobrescribe.\n";
            return 1;
        }
        const QString destino = QDir(carpeta).filePath(kNombreBase);
        try {
            copiarArchivoEntero(entregada, destino);
        } catch (const ErrorBD& e) {
            error << "No se pudo escribir " << destino << ": " << e.descripcion() << "\n";
            return 1;
        }
        salida << "Base de datos creada: " << destino << "\n";
        return 0;
    }
};

class Compactar : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("compactar"); }
    QString ayuda() const override { return QStringLiteral("[--carpeta DIR]: compacta la base de datos"); }

protected:
    int trabajar(const QStringList&, QTextStream& salida, QTextStream&) override {
        if (!CompactarBase()) return 1;
        salida << "Bases de Datos Compactada\n";
        return 0;
    }
};

class Reparar : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("reparar"); }
    QString ayuda() const override { return QStringLiteral("[--carpeta DIR]: verifica y repara la base de datos"); }

protected:
    bool abrirAntes() const override { return false; }  // un archivo dañado no se abre
    int trabajar(const QStringList&, QTextStream& salida, QTextStream&) override {
        if (!RepararBase()) return 1;
        salida << "Base de datos reparada\n";
        return 0;
    }
};

}  // namespace

void registrarComandosNucleo() {
    auto& r = RegistroComandos::instancia();
    if (r.buscar(QStringLiteral("nueva-base"))) return;
    r.registrar(std::make_unique<NuevaBase>());
    r.registrar(std::make_unique<Compactar>());
    r.registrar(std::make_unique<Reparar>());
}

}  // namespace rvx
