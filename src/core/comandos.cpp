/*
 * Runs the orders that have no window. ejecutarComando picks a Comando from the RegistroComandos
 * singleton by its first one or two words. Comando::ejecutar parses the remaining arguments
 * against the order's declared Opcion list, then calls correr with message boxes redirected to the
 * error stream. ComandoConBase and ComandoConArchivo first point the shared state at the base
 * folder and clear leftovers from interrupted runs; ComandoConBase also opens the base before its
 * work. Exit codes are 0 for success, 1 for failure and 2 for wrong usage.
 */
#include "core/comandos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/copias.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "core/mensajes.h"
#include "core/textoserror.h"

namespace rvx {

namespace {

// Shared by every order that takes a folder, so the parsed map, the usage line and ubicarBase all
// use the same key.
const QString kCarpeta = QStringLiteral("--carpeta");

// Mientras corre una orden, los cuadros de mensaje se escriben en su flujo de error.
class MensajesEnFlujo {
public:
    // The previous message service is saved before the console one is installed, so the destructor
    // can put it back even when the order throws; nested instances restore in reverse order.
    explicit MensajesEnFlujo(QTextStream& error) : consola_(error), anterior_(servicioMensajes()) { setServicioMensajes(&consola_); }
    ~MensajesEnFlujo() { setServicioMensajes(anterior_); }
    MensajesEnFlujo(const MensajesEnFlujo&) = delete;
    MensajesEnFlujo& operator=(const MensajesEnFlujo&) = delete;

private:
    MensajesConsola consola_;
    ServicioMensajes* anterior_;
};

// "--nombre valor" y "--nombre=valor" valen lo mismo. Devuelve el motivo del rechazo, o vacío.
QString leerOpciones(const QStringList& argumentos, const QList<Opcion>& admitidas, const QString& libres, Opciones& leidas) {
    // Traced: "--carpeta=/x" splits at the '=' into name "--carpeta" and value "/x". "--carpeta
    // /x" takes the next argument as its value, even one that starts with "--". A trailing
    // "--carpeta", or "--carpeta=", leaves an empty value and is rejected. Arguments without "--"
    // are collected only when the order declares free arguments.
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        if (!a.startsWith(QLatin1String("--"))) {
            if (libres.isEmpty()) return QStringLiteral("Argumento de más: %1").arg(a);
            leidas.libres << a;
            continue;
        }
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        const QString nombre = igual < 0 ? a : a.left(igual);
        const auto opcion = std::find_if(admitidas.begin(), admitidas.end(), [&](const Opcion& o) { return o.nombre == nombre; });
        if (opcion == admitidas.end()) return QStringLiteral("Opción desconocida: %1").arg(nombre);
        // Only the option map is checked, so repeated free arguments pass, while a repeated option
        // is rejected whatever its value.
        if (leidas.contains(nombre)) return QStringLiteral("Opción repetida: %1").arg(nombre);
        if (opcion->bandera) {
            if (igual >= 0) return QStringLiteral("La opción %1 no lleva valor").arg(nombre);
            leidas.insert(nombre, QStringLiteral("si"));
            continue;
        }
        QString valor;
        if (igual >= 0) {
            valor = a.mid(igual + 1);
        } else if (i + 1 < argumentos.size()) {
            valor = argumentos[++i];
        }
        if (valor.isEmpty()) return QStringLiteral("Falta el valor de %1").arg(nombre);
        leidas.insert(nombre, valor);
    }
    // Required options and the free-argument requirement are checked only after every argument is
    // read, so a syntax error is reported ahead of any missing option.
    for (const Opcion& o : admitidas)
        if (o.obligatoria && !leidas.contains(o.nombre)) return QStringLiteral("Falta %1 %2").arg(o.nombre, o.valor);
    if (!libres.isEmpty() && leidas.libres.isEmpty()) return QStringLiteral("Falta %1").arg(libres);
    return QString();
}

QList<Opcion> opcionCarpeta() { return {Opcion{kCarpeta, QStringLiteral("DIR")}}; }

// Deja el estado compartido apuntando a la base de --carpeta o, sin ella, a la del perfil. false
// cuando no se sabe cuál es (uso incorrecto: ya se dijo en "error").
bool ubicarBase(const Opciones& opciones, QTextStream& error) {
    // An explicit --carpeta wins over the profile even when the profile names a folder. The
    // profile value comes through leerPerfil, so it is at most 259 characters.
    const QString carpeta = opciones.contains(kCarpeta) ? opciones.value(kCarpeta) : leerPerfil(kSeccionPerfil, kClavePath);
    if (carpeta.isEmpty()) {
        error << "No se sabe dónde está la base de datos: indique --carpeta DIR.\n";
        return false;
    }
    fijarBaseDeTrabajo(carpeta);
    // Lo que dejó otra ejecución cortada a la fuerza se va con la siguiente, sea cual sea.
    limpiarRestos(estado().ArchivoBase);
    return true;
}

}  // namespace

// Flags show only their name and optional options go in brackets. The free-argument label is
// appended last without brackets, because at least one is required.
QString Comando::uso() const {
    QStringList partes{nombre()};
    for (const Opcion& o : opciones()) {
        const QString texto = o.bandera ? o.nombre : o.nombre + QLatin1Char(' ') + o.valor;
        partes << (o.obligatoria ? texto : QLatin1Char('[') + texto + QLatin1Char(']'));
    }
    if (!libres().isEmpty()) partes << libres();
    return partes.join(QLatin1Char(' '));
}

QString Comando::ayuda() const { return uso() + QStringLiteral(": ") + descripcion(); }

int Comando::ejecutar(const QStringList& argumentos, QTextStream& salida, QTextStream& error) {
    // Help is given only when --help is the sole argument. Mixed with other arguments, it reaches
    // leerOpciones and is rejected as an unknown option unless the order declares it.
    if (argumentos == QStringList{QStringLiteral("--help")}) {
        salida << "Uso: rvx-varno " << ayuda() << "\n";
        return 0;
    }
    Opciones leidas;
    const QString rechazo = leerOpciones(argumentos, opciones(), libres(), leidas);
    if (!rechazo.isEmpty()) {
        error << rechazo << ".\nUso: rvx-varno " << uso() << "\n";
        return 2;
    }
    // Installed after parsing, so usage errors are written directly, while anything the order
    // shows as a message box during correr lands in the same error stream.
    MensajesEnFlujo mensajes(error);
    return correr(leidas, salida, error);
}

QList<Opcion> ComandoConBase::opciones() const { return opcionCarpeta(); }

int ComandoConBase::correr(const Opciones& opciones, QTextStream& salida, QTextStream& error) {
    if (!ubicarBase(opciones, error)) return 2;
    Estado& e = estado();
    try {
        // A failed open becomes exit code 1, with the engine's number and text formatted by
        // cuadroError. trabajar runs only on a base that opened.
        e.BaseDatos = BaseDatos::abrir(e.ArchivoBase, false, e.CadenaConexion);
    } catch (const ErrorBD& err) {
        error << cuadroError(err.numero(), err.descripcion()) << "\n";
        return 1;
    }
    const int r = trabajar(*e.BaseDatos, opciones, salida, error);
    cerrarBaseDatos();
    return r;
}

QList<Opcion> ComandoConArchivo::opciones() const { return opcionCarpeta(); }

int ComandoConArchivo::correr(const Opciones& opciones, QTextStream& salida, QTextStream& error) {
    if (!ubicarBase(opciones, error)) return 2;
    // The path is handed over unopened, so the order also gets a file the engine would refuse to
    // open.
    const int r = trabajar(estado().ArchivoBase, opciones, salida, error);
    cerrarBaseDatos();
    return r;
}

RegistroComandos& RegistroComandos::instancia() {
    // Function-local static: created on first use and shared by every registration and lookup.
    static RegistroComandos r;
    return r;
}

void RegistroComandos::registrar(std::unique_ptr<Comando> c) {
    const QString n = c->nombre();
    // A second order with the same name replaces the first. The map keeps names sorted, so
    // nombres() and the help listing come out alphabetically.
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
    // No arguments returns 2 without writing anything.
    if (argumentos.isEmpty()) return 2;
    const QString orden = argumentos.first();
    if (orden == QLatin1String("--version") || orden == QLatin1String("version")) {
        salida << "RVX-Varno " << RVX_VERSION << "\n";
        return 0;
    }
    auto& registro = RegistroComandos::instancia();
    if (orden == QLatin1String("--help") || orden == QLatin1String("ayuda")) {
        salida << "Uso: rvx-varno [ORDEN [opciones]]\nSin orden abre la ventana del programa; con --medir-arranque la abre, escribe "
                  "los milisegundos hasta que se pinta y termina.\nÓrdenes:\n";
        for (const QString& n : registro.nombres()) salida << "  " << registro.buscar(n)->ayuda() << "\n";
        return 0;
    }
    Comando* c = registro.buscar(orden);
    // usadas counts the words that named the order. For "imprimir ddjj --carpeta D", the lookup of
    // "imprimir" fails, "imprimir ddjj" is tried next, and the order receives only "--carpeta D".
    // A one-word match always wins over a two-word one.
    int usadas = 1;
    if (!c && argumentos.size() > 1) {
        c = registro.buscar(orden + QLatin1Char(' ') + argumentos[1]);
        usadas = 2;
    }
    if (!c) {
        error << "Orden desconocida: " << orden << ". Use \"rvx-varno --help\".\n";
        return 2;
    }
    return c->ejecutar(argumentos.mid(usadas), salida, error);
}

namespace {

class NuevaBase : public Comando {
public:
    QString nombre() const override { return QStringLiteral("nueva-base"); }
    QString descripcion() const override {
        return QStringLiteral("crea DIR/RVX-VARNO.mdb a partir de la base entregada (no sobrescribe)");
    }
    QList<Opcion> opciones() const override { return {Opcion{kCarpeta, QStringLiteral("DIR"), true}}; }

protected:
    // The order of steps means nothing is written before the delivered base is found. The folder
    // is created before checking for an existing base, and buscarArchivo ignores case, so a base
    // under any capitalization blocks the copy.
    int correr(const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        const QString carpeta = opciones.value(kCarpeta);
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
    QString descripcion() const override { return QStringLiteral("compacta la base de datos"); }

protected:
    int trabajar(BaseDatos& bd, const Opciones&, QTextStream& salida, QTextStream&) override {
        // Failure returns 1 with nothing written to salida.
        if (!CompactarBase(bd)) return 1;
        salida << "Bases de Datos Compactada\n";
        return 0;
    }
};

class Reparar : public ComandoConArchivo {
public:
    QString nombre() const override { return QStringLiteral("reparar"); }
    QString descripcion() const override { return QStringLiteral("verifica y repara la base de datos"); }

protected:
    // The file path is not used here; RepararBase takes no arguments.
    int trabajar(const QString&, const Opciones&, QTextStream& salida, QTextStream&) override {
        if (!RepararBase()) return 1;
        salida << "Base de datos reparada\n";
        return 0;
    }
};

}  // namespace

void registrarComandosNucleo() {
    auto& r = RegistroComandos::instancia();
    // Checking one registered name makes repeated calls a no-op, so already registered orders are
    // not replaced.
    if (r.buscar(QStringLiteral("nueva-base"))) return;
    r.registrar(std::make_unique<NuevaBase>());
    r.registrar(std::make_unique<Compactar>());
    r.registrar(std::make_unique<Reparar>());
}

}  // namespace rvx
