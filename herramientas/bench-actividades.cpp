// Medición del armado del árbol de actividades con un catálogo grande: 50 categorías, 10 divisiones
// por categoría y 10 actividades por división (5.000 actividades), en una base temporal. Arma el
// árbol varias veces, cada una en un selector nuevo con su barra de estado, e imprime la mediana y el
// mínimo. Sale con 1 si la mediana pasa de 300 ms, el máximo que se acepta para la primera apertura.
//
//   bench-actividades [vueltas]
#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/basedatos.h"
#include "core/estado.h"
#include "register/ventanas/selectoractividades.h"

namespace {

constexpr int kCategorias = 50;
constexpr int kDivisiones = 10;   // por categoría
constexpr int kActividades = 10;  // por división
constexpr double kLimiteMs = 300;

// Las tablas del catálogo, como en el esquema de la base.
const char* const kEsquema = R"(
CREATE TABLE [8264Rub] (nCodRubro DOUBLE NOT NULL, cNomRubro TEXT(50), cNomExtend TEXT(255), nAlicuota DOUBLE DEFAULT 0,
  cCategoria TEXT(2), nDivCateg DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (nCodRubro));
CREATE TABLE Categorias (cCategoria TEXT(2) NOT NULL, tDescExten TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (cCategoria));
CREATE TABLE DivisionCategorias (cCategoria TEXT(2) NOT NULL, nDivCateg DOUBLE NOT NULL, tDescDivExten TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (cCategoria, nDivCateg));
)";

// Códigos como los del organismo: las divisiones con cuatro cifras, las actividades con seis, sin choques.
void llenarCatalogo(rvx::BaseDatos& bd) {
    bd.ejecutarGuion(QString::fromLatin1(kEsquema));
    rvx::Transaccion t(bd);
    for (int c = 1; c <= kCategorias; ++c) {
        const QString categoria = QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
        bd.ejecutar(QStringLiteral("INSERT INTO Categorias VALUES (?, ?)"),
                    {categoria, QStringLiteral("Categoría %1 de actividades económicas de la provincia").arg(categoria)});
        for (int d = 1; d <= kDivisiones; ++d) {
            const int division = c * 100 + d;
            bd.ejecutar(QStringLiteral("INSERT INTO DivisionCategorias VALUES (?, ?, ?)"),
                        {categoria, division, QStringLiteral("División %1: producción, comercio y servicios").arg(division)});
            for (int a = 1; a <= kActividades; ++a) {
                const int codigo = division * 100 + a;
                bd.ejecutar(QStringLiteral("INSERT INTO [8264Rub] VALUES (?, ?, ?, ?, ?, ?)"),
                            {codigo, QStringLiteral("Actividad %1").arg(codigo),
                             QStringLiteral("Actividad %1: elaboración, venta al por mayor y por menor y servicios conexos")
                                 .arg(codigo),
                             1.5 + a % 4, categoria, division});
            }
        }
    }
    t.confirmar();
}

int contarNodos(const QTreeWidgetItem* n) {
    int total = 1;
    for (int i = 0; i < n->childCount(); ++i) total += contarNodos(n->child(i));
    return total;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream salida(stdout);
    const int vueltas = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;

    QTemporaryDir carpeta;
    auto bd = rvx::BaseDatos::crear(carpeta.filePath(QStringLiteral("catalogo.mdb")), QStringLiteral(";PWD=medicion"));
    llenarCatalogo(*bd);
    rvx::estado().BaseDatos = bd;

    const int esperados = 1 + kCategorias * (1 + kDivisiones * (1 + kActividades));
    std::vector<double> tiempos;
    for (int i = 0; i < vueltas; ++i) {
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* selector = new rvx::SelectorActividades(&ventana);
        auto* barra = new QStatusBar(&ventana);
        capa->addWidget(selector);
        capa->addWidget(barra);
        selector->setBarraEstado(barra);
        ventana.resize(700, 520);
        ventana.show();
        QCoreApplication::processEvents();

        QElapsedTimer reloj;
        reloj.start();
        selector->armarArbol();
        tiempos.push_back(double(reloj.nsecsElapsed()) / 1e6);

        const int nodos = contarNodos(selector->arbol()->topLevelItem(0));
        if (nodos != esperados) {
            salida << "El árbol tiene " << nodos << " nodos y debía tener " << esperados << ".\n";
            return 2;
        }
    }
    rvx::estado().BaseDatos.reset();

    std::sort(tiempos.begin(), tiempos.end());
    const double mediana = tiempos[tiempos.size() / 2];
    salida << "Árbol de " << kCategorias * kDivisiones * kActividades << " actividades en " << kCategorias << " categorías ("
           << kCategorias * kDivisiones << " divisiones): mediana " << QString::number(mediana, 'f', 1) << " ms, mínimo "
           << QString::number(tiempos.front(), 'f', 1) << " ms, máximo " << QString::number(tiempos.back(), 'f', 1) << " ms en "
           << vueltas << " vueltas (límite " << kLimiteMs << " ms)." << Qt::endl;
    return mediana <= kLimiteMs ? 0 : 1;
}
