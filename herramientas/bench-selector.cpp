// Mide cuánto tarda el selector de calles en responder a cada tecla con una lista grande.
//
// Copia la base entregada a una carpeta temporal, le pone 20.000 calles, abre frmPCalles sobre esa
// copia y escribe en la búsqueda como lo haría el usuario: cada tecla se mide desde que llega hasta
// que la ventana quedó repintada. Imprime los tiempos; no compara contra nada ni falla por lentitud.
//
//   bench-selector [base entregada] [cantidad de calles]
//
// Sin argumentos usa la base entregada del armado y 20.000 calles. Corre sin pantalla (offscreen)
// salvo que QT_QPA_PLATFORM diga otra cosa.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "common/ventanas/frmPCalles.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/rowset.h"

#ifndef RVX_BASE_ENTREGADA
#define RVX_BASE_ENTREGADA "aplicacion/RVX-Provi.mdb"
#endif

namespace {

using rvx::bd;

// Nombres de calle verosímiles y todos distintos: prefijo, nombre propio y, si hace falta, un número.
QString nombreCalle(int i) {
    static const char* const prefijos[] = {"", "Av. ", "Pje. ", "Bv. ", "Calle "};
    static const char* const nombres[] = {
        "San Martín", "Belgrano", "Sarmiento", "Mitre", "Rivadavia", "Moreno", "Urquiza", "Alberdi", "Lavalle",
        "Güemes", "Pueyrredón", "Las Heras", "Brown", "Dorrego", "Alvear", "Saavedra", "Castelli", "Paso",
        "Azcuénaga", "Larrea", "Matheu", "Chiclana", "Balcarce", "Necochea", "Pringles", "Lamadrid", "Paz",
        "Lavalleja", "Artigas", "Colón", "Maipú", "Chacabuco", "Junín", "Ituzaingó", "Tucumán", "Salta",
        "Jujuy", "Córdoba", "Mendoza", "San Juan", "San Luis", "Santa Fe", "Entre Ríos", "Corrientes",
        "Misiones", "Catamarca", "La Rioja", "Neuquén", "Chubut", "Santa Cruz"};
    constexpr int cantPrefijos = int(sizeof prefijos / sizeof *prefijos);
    constexpr int cantNombres = int(sizeof nombres / sizeof *nombres);
    const int base = i % (cantPrefijos * cantNombres);
    const int vuelta = i / (cantPrefijos * cantNombres);
    QString n = QString::fromUtf8(prefijos[base % cantPrefijos]) + QString::fromUtf8(nombres[base / cantPrefijos]);
    if (vuelta > 0) n += QLatin1Char(' ') + QString::number(vuelta);
    return n;
}

void llenarCalles(int cantidad) {
    rvx::Transaccion t(bd());
    bd().ejecutar(QStringLiteral("DELETE FROM [8264Call]"));
    const QString insertar = QStringLiteral("INSERT INTO [8264Call] (nCodCalle, cNomCalle) VALUES (?, ?)");
    for (int i = 0; i < cantidad; ++i) bd().ejecutar(insertar, {double(10 * (i + 1)), nombreCalle(i)});
    t.confirmar();
}

struct Cifras {
    QString que;
    std::vector<double> ms;
};

void imprimir(const Cifras& c) {
    std::vector<double> v = c.ms;
    std::sort(v.begin(), v.end());
    const double mediana = v.empty() ? 0.0 : v[v.size() / 2];
    const double maximo = v.empty() ? 0.0 : v.back();
    std::printf("%-52s %4zu veces  mediana %7.2f ms  máximo %7.2f ms\n", qPrintable(c.que), v.size(), mediana, maximo);
}

// Una acción del usuario, medida hasta que no quedan eventos pendientes (el repintado incluido).
double medir(const std::function<void()>& accion) {
    QCoreApplication::processEvents();
    QElapsedTimer reloj;
    reloj.start();
    accion();
    QCoreApplication::processEvents();
    return double(reloj.nsecsElapsed()) / 1e6;
}

void tecla(QWidget* w, int codigo, const QString& texto = QString()) {
    QKeyEvent baja(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QKeyEvent sube(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &baja);
    QCoreApplication::sendEvent(w, &sube);
}

void escribir(QLineEdit* campo, const QString& texto, Cifras& cifras) {
    for (const QChar c : texto)
        cifras.ms.push_back(medir([&] { tecla(campo, int(c.toUpper().unicode()), QString(c)); }));
}

void borrarTodo(QLineEdit* campo, Cifras& cifras) {
    while (!campo->text().isEmpty()) cifras.ms.push_back(medir([&] { tecla(campo, Qt::Key_Backspace); }));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString entregada = args.size() > 1 ? args[1] : QStringLiteral(RVX_BASE_ENTREGADA);
    const int cantidad = args.size() > 2 ? args[2].toInt() : 20000;
    if (!QFile::exists(entregada) || cantidad <= 0) {
        std::fprintf(stderr, "uso: bench-selector [base entregada] [cantidad de calles]\nno está la base %s\n",
                     qPrintable(entregada));
        return 2;
    }

    QTemporaryDir carpeta;
    const QString copia = QDir(carpeta.path()).filePath(rvx::kNombreBase);
    if (!carpeta.isValid() || !QFile::copy(entregada, copia)) {
        std::fprintf(stderr, "no se pudo copiar la base a una carpeta temporal\n");
        return 1;
    }
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    rvx::estado().CadenaConexion = QStringLiteral(";PWD=") + rvx::claveActual();
    rvx::estado().CarpetaBase = carpeta.path();
    rvx::abrirBaseDatos(false);

    QElapsedTimer reloj;
    reloj.start();
    llenarCalles(cantidad);
    std::printf("%d calles escritas en la copia en %.0f ms\n", cantidad, double(reloj.nsecsElapsed()) / 1e6);

    std::vector<double> cargas;
    for (int i = 0; i < 3; ++i) {
        reloj.restart();
        rvx::frmPCalles f;
        f.show();
        QCoreApplication::processEvents();
        cargas.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    imprimir({QStringLiteral("abrir el selector (lectura y primer pintado)"), cargas});

    rvx::frmPCalles selector;
    selector.show();
    QCoreApplication::processEvents();
    auto* txtBuscar = selector.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    auto* cmdSiguiente = selector.findChild<QPushButton*>(QStringLiteral("cmdSiguiente"));

    Cifras coincide{QStringLiteral("tecla con coincidencia (\"san mar\", \"córdoba 9\")"), {}};
    Cifras ninguna{QStringLiteral("tecla sin coincidencia (recorre toda la lista)"), {}};
    Cifras borrar{QStringLiteral("Backspace"), {}};
    Cifras siguiente{QStringLiteral("Siguiente"), {}};
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        escribir(txtBuscar, QStringLiteral("san mar"), coincide);
        borrarTodo(txtBuscar, borrar);
        escribir(txtBuscar, QStringLiteral("córdoba 9"), coincide);
        borrarTodo(txtBuscar, borrar);
        escribir(txtBuscar, QStringLiteral("xxqw%_'"), ninguna);
        borrarTodo(txtBuscar, borrar);
        escribir(txtBuscar, QStringLiteral("santa cruz 4"), coincide);
        for (int i = 0; i < 10; ++i) siguiente.ms.push_back(medir([&] { cmdSiguiente->click(); }));
        borrarTodo(txtBuscar, borrar);
    }
    imprimir(coincide);
    imprimir(ninguna);
    imprimir(borrar);
    imprimir(siguiente);

    // Referencia: la misma búsqueda hecha por el motor, fila por fila, con el texto enlazado.
    auto filas = bd().abrirRowSet(QStringLiteral("SELECT * FROM [8264Call] ORDER BY cNomCalle, nCodCalle"),
                                  rvx::TipoRowSet::Snapshot);
    Cifras motor{QStringLiteral("referencia: LIKE ? ESCAPE en el motor, sin coincidencia"), {}};
    for (int i = 0; i < 5; ++i)
        motor.ms.push_back(medir([&] { filas->buscarPrimero(QStringLiteral("cNomCalle LIKE ? ESCAPE '\\'"), {QStringLiteral("%xxqw%")}); }));
    imprimir(motor);

    filas.reset();
    rvx::cerrarBaseDatos();
    return 0;
}
