/*
 * Sets up, once per process, what every fuzz program shares: a Qt core application, a private
 * temporary folder, a message service that answers prompts without showing them, and a fixed today
 * date. base() builds a working database the first time it is called and keeps it for the whole
 * run. importarEntrada splits each input into a file name and its content, writes the file under
 * "entrada", runs the caller's import inside a transaction that is never confirmed, and deletes
 * the file. carpeta() and base() both reach iniciar() first, so callers need no set order.
 */
#include "apoyo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/errordisco.h"
#include "core/mensajes.h"
#include "core/reloj.h"

namespace rvx::fuzz {

namespace {

// Los mensajes de las operaciones no se muestran: se contesta lo seguro, como una orden sin ventana.
class MensajesCallados : public ServicioMensajes {
public:
    // Nothing is displayed, so an import that asks a question never stops the run waiting for a
    // reply.
    Respuesta mostrar(const Mensaje& m) override { return respuestaSegura(m.botones); }
};

// Set only by iniciar(); carpeta() dereferences it, which is why carpeta() calls iniciar() first.
QTemporaryDir* temporal = nullptr;

// Aborting rather than returning makes the fuzzing engine treat the current input as a crash and
// keep it.
[[noreturn]] void abortar(const char* que) {
    std::fprintf(stderr, "fuzz: %s\n", que);
    std::abort();
}

}  // namespace

void iniciar() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    // QCoreApplication keeps using argc and argv after construction, so they must outlive it and
    // are static.
    static int argc = 1;
    static char nombre[] = "rvx-fuzz";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    if (!dir.isValid()) abortar("no se pudo crear la carpeta temporal");
    temporal = &dir;
    static MensajesCallados mensajes;
    setServicioMensajes(&mensajes);
    // A fixed day makes date-dependent checks give the same result for the same input on any run.
    fijarHoy(QDate(2026, 4, 1));
}

QString carpeta() {
    iniciar();
    return temporal->path();
}

BaseDatos& base() {
    // The lambda runs once; the static shared_ptr keeps the database open until exit, and later
    // calls return it.
    static std::shared_ptr<BaseDatos> bd = [] {
        const QString archivo = QDir(carpeta()).filePath(QStringLiteral("RVX-VARNO.mdb"));
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QString());
        auto b = BaseDatos::abrir(archivo, true, QStringLiteral(";PWD="));
        // Una base de usar y tirar: sin esperar al disco en cada confirmación, corren muchas más entradas.
        b->ejecutar(QStringLiteral("PRAGMA synchronous = OFF"));
        // The C.U.I.T. text is turned into a double for the numeric nCuit column, for example
        // "20123456786" becomes 20123456786.0.
        b->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE SA', 'D')"),
                    {QByteArray(kDirecto).toDouble()});
        b->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom) "
                                   "VALUES (?, 'PROVEEDOR REGISTRADO', 'I', 'AVENIDA LIBERTADOR', 1234)"),
                    {QByteArray(kCliente).toDouble()});
        return b;
    }();
    return *bd;
}

void exigir(bool condicion, const char* que) {
    if (!condicion) abortar(que);
}

QString escribir(const QString& nombre, const QByteArray& contenido) {
    const QDir entrada(QDir(carpeta()).filePath(QStringLiteral("entrada")));
    if (!entrada.exists() && !QDir().mkpath(entrada.path())) abortar("no se pudo crear la carpeta de entrada");
    const QString ruta = entrada.filePath(nombre);
    QFile f(ruta);
    // A failed open or a short write aborts, since the import would otherwise read a different
    // file than the input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenido) != contenido.size())
        abortar("no se pudo escribir el archivo de entrada");
    return ruta;
}

ArchivoEntrada archivoDeEntrada(const uint8_t* datos, size_t largo) {
    const QByteArray todo(reinterpret_cast<const char*>(datos), qsizetype(largo));
    // Without a newline the whole input becomes the name, and mid(size + 1) leaves the content
    // empty.
    qsizetype fin = todo.indexOf('\n');
    if (fin < 0) fin = todo.size();
    ArchivoEntrada e;
    // El nombre es de la carpeta temporal: sin barras, sin controles y no demasiado largo.
    QString nombre = QString::fromLatin1(todo.left(qMin<qsizetype>(fin, 120)));
    for (QChar& c : nombre)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'_';
    // These names would point at the folder itself or its parent, not a file.
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) nombre = QStringLiteral("x");
    if (nombre.startsWith(u':')) nombre[0] = u'_';  // para Qt, ":..." es una ruta de los recursos
    e.nombre = nombre;
    e.contenido = todo.mid(fin + 1);
    return e;
}

void importarEntrada(const uint8_t* datos, size_t largo, const std::function<void(BaseDatos&, const QString&)>& importar) {
    iniciar();
    const ArchivoEntrada e = archivoDeEntrada(datos, largo);
    const QString ruta = escribir(e.nombre, e.contenido);
    BaseDatos& bd = base();
    {
        // No confirmation is made, so leaving this block undoes whatever the import wrote.
        Transaccion deshacer(bd);
        try {
            // Only ErrorBD and ErrorDisco are swallowed; any other exception escapes and ends the
            // run as a crash.
            importar(bd, ruta);
        } catch (const ErrorBD&) {
        } catch (const ErrorDisco&) {
        }
    }
    QFile::remove(ruta);
}

}  // namespace rvx::fuzz
