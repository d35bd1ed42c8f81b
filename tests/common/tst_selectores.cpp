// Los selectores de calles, localidades, contribuyentes y proveedores manejados con el teclado, y los
// lectores que pasan el bloque elegido a los campos de quien los abrió.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/ventanas/campos.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/frmPLocalidades.h"
#include "common/ventanas/frmPProveedores.h"
#include "common/ventanas/lectores.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/traspaso.h"
#include "core/ventanas/ayuda.h"

using namespace rvx;
using prueba::cuandoAparezca;
using prueba::escribir;

namespace {

// Indexes for crear. The data tables store them as int in their "cual" column.
enum Selector { Calles, Localidades, Contribuyentes, Proveedores };

// Builds one of the four selector dialogs as a SelectorLista; any value other than the first
// three, Proveedores included, falls through to frmPProveedores. Callers declare the parent before
// the returned pointer, so the dialog is destroyed first.
std::unique_ptr<SelectorLista> crear(int cual, QWidget* padre = nullptr) {
    switch (cual) {
    case Calles: return std::make_unique<frmPCalles>(padre);
    case Localidades: return std::make_unique<frmPLocalidades>(padre);
    case Contribuyentes: return std::make_unique<frmPContribuyentes>(padre);
    default: return std::make_unique<frmPProveedores>(padre);
    }
}

// Calles en un orden de códigos distinto del de los nombres, con los caracteres que un LIKE sin
// escapar tomaría como comodines o cortarían el texto SQL.
const char* const kCalles =
    "INSERT INTO [8264Call] (nCodCalle, cNomCalle) VALUES "
    "(10, 'Tucumán'), (20, 'San Juan'), (30, 'Av. Sanabria'), (40, 'Belgrano'), (50, 'Casandra'), "
    "(60, 'O''Higgins'), (70, 'Pje. 100% Vecinos'), (80, 'Ruta_40'), (90, 'España'), (100, 'Zapiola'), "
    "(110, 'Sanabria')";
// En orden de nombre: Godoy Cruz, Mendoza, San Juan, Villa Nueva.
const char* const kLocalidades =
    "INSERT INTO [8264Loca] (nCodLoc, cNomLoc, nCodPost, cNomProv) VALUES "
    "(5001, 'Mendoza', 5500, 'Mendoza'), (7001, 'San Juan', 5400, 'San Juan'), "
    "(3001, 'Villa Nueva', NULL, 'Córdoba'), (5002, 'Godoy Cruz', 5501, 'Mendoza')";
// The same C.U.I.T. 20123456786 appears both as a 'D' row and as an 'I' row. Contribuyentes of
// type 0 list the 'D' rows, while type 1 and the proveedores selector list the 'I' rows. Empty
// strings and NULLs in piso, depto and barrio both come back as blanks in the proveedor block.
const char* const kPersonas =
    "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom) VALUES "
    "(20123456786, 'Pérez Juan', 'D', 'Mitre', 10, NULL, NULL, NULL), "
    "(30500010912, 'Almacén Don Pepe S.R.L.', 'D', 'Belgrano', 5, NULL, NULL, NULL), "
    "(20123456786, 'Pérez Juan (cliente)', 'I', 'Mitre', 10, '', '', ''), "
    "(30711111113, 'Distribuidora Norte S.A.', 'I', 'Mitre', 123, '', '', ''), "
    "(27222222226, 'Ferretería Sur', 'I', 'Av. Colón', 1450, '3', 'B', 'Centro'), "
    "(33999999994, 'Acopio del Valle', 'I', 'Ruta 40', NULL, NULL, NULL, NULL)";

// The lookups go by objectName and return nullptr when the dialog has no such child; aspecto
// relies on this to check that only the contribuyentes selector has an Aceptar button.
QTableView* grilla(QWidget* d) { return d->findChild<QTableView*>(QStringLiteral("dbgLista")); }
QLineEdit* buscar(QWidget* d) { return d->findChild<QLineEdit*>(QStringLiteral("txtBuscar")); }
QPushButton* boton(QWidget* d, const char* nombre) { return d->findChild<QPushButton*>(QString::fromLatin1(nombre)); }

// El nombre (segunda columna) de la fila elegida, y que esa fila sea también la que se ve marcada.
QString elegida(QWidget* d) {
    // Returns "<ninguna>" when there is no current index or its row is not selected, so a test
    // expecting a name fails instead of passing on a current row that is not highlighted.
    QTableView* g = grilla(d);
    const QModelIndex i = g->currentIndex();
    if (!i.isValid() || !g->selectionModel()->isRowSelected(i.row(), {})) return QStringLiteral("<ninguna>");
    // Column 1 holds the name in every selector's grid (Nombre, Localidad, Razón Social).
    return g->model()->index(i.row(), 1).data().toString();
}

// Lists column 1 in model order, that is, in the order the grid shows the rows.
QStringList nombres(QWidget* d) {
    QStringList n;
    const QAbstractItemModel* m = grilla(d)->model();
    for (int i = 0; i < m->rowCount(); ++i) n << m->index(i, 1).data().toString();
    return n;
}

// Los campos de una ventana que llama a los selectores, con las máscaras de esas ventanas.
struct Llamador {
    // The child widgets are created with ventana as parent, and member order guarantees that
    // ventana is constructed before them; destroying ventana deletes them.
    QWidget ventana;
    QLineEdit* codigo = new QLineEdit(&ventana);
    QLineEdit* cuit = new QLineEdit(&ventana);
    QLineEdit* nombre = new QLineEdit(&ventana);
    QLineEdit* domicilio = new QLineEdit(&ventana);
    QLabel* etiqueta = new QLabel(&ventana);
    QLabel* postal = new QLabel(&ventana);
    QLabel* provincia = new QLabel(&ventana);

    // Every field starts with a known value ("99", "11-11111111-1" or "... anterior"), so
    // valores() shows exactly which fields a reader overwrote and which it left alone.
    Llamador() {
        codigo->setInputMask(QStringLiteral("99999"));
        cuit->setInputMask(QStringLiteral("99-99999999-9"));
        // The masked fields get their starting text through AsignarTextoMascara, and elegir later
        // checks that the masks survive a reader.
        AsignarTextoMascara(codigo, QStringLiteral("99"));
        AsignarTextoMascara(cuit, QStringLiteral("11-11111111-1"));
        nombre->setText(QStringLiteral("nombre anterior"));
        domicilio->setText(QStringLiteral("domicilio anterior"));
        etiqueta->setText(QStringLiteral("etiqueta anterior"));
        postal->setText(QStringLiteral("postal anterior"));
        provincia->setText(QStringLiteral("provincia anterior"));
    }
    // Same order as the "campos" column of elegir_data: codigo, cuit, nombre, domicilio, etiqueta,
    // postal, provincia.
    QStringList valores() const {
        return {codigo->text(), cuit->text(), nombre->text(), domicilio->text(), etiqueta->text(), postal->text(), provincia->text()};
    }
};

}  // namespace

class TstSelectores : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;

private slots:
    // Runs once before all tests. The three tables are emptied first, so the fixtures are the only
    // rows whatever the working database held.
    void initTestCase() {
        entorno_ = std::make_unique<prueba::Entorno>();
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        bd().ejecutarGuion(QStringLiteral("DELETE FROM [8264Call]; DELETE FROM [8264Loca]; DELETE FROM [8264Con];"));
        bd().ejecutar(QString::fromUtf8(kCalles));
        bd().ejecutar(QString::fromUtf8(kLocalidades));
        bd().ejecutar(QString::fromUtf8(kPersonas));
    }
    void cleanupTestCase() {
        cerrarBaseDatos();
        entorno_.reset();
    }
    // Runs before every test function and every data row, so a block left in the traspaso channel
    // by one case cannot satisfy or spoil the leerTraspaso checks of the next.
    void init() { limpiarTraspaso(); }

    void aspecto_data() {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QString>("cancelar");
        QTest::addColumn<int>("tema");
        // The tema column is the help topic number that F1 must open. The expected captions keep
        // their differences as they stand, such as "Cancelar" without an accelerator for
        // contribuyentes and "Codigo" without an accent for localidades.
        QTest::newRow("calles") << int(Calles) << "frmPCalles" << "Calles" << QStringList{"Código", "Nombre"} << "&Cancelar" << 50;
        QTest::newRow("localidades") << int(Localidades) << "frmPLocalidades" << "Localidades"
                                     << QStringList{"Codigo", "Localidad", "Provincia", "Cód. Postal"} << "&Cancelar" << 51;
        QTest::newRow("contribuyentes") << int(Contribuyentes) << "frmPContribuyentes" << "Contribuyentes"
                                        << QStringList{"C.U.I.T.", "Razón Social"} << "Cancelar" << 52;
        QTest::newRow("proveedores") << int(Proveedores) << "frmPProveedores" << "Proveedores"
                                     << QStringList{"C.U.I.T.", "Razón Social"} << "&Cancelar" << 53;
    }

    // Títulos, nombres de controles, columnas, tamaño fijo sin botón de cierre, centrado sobre quien
    // lo abre, la búsqueda con el foco y F1 con su página de ayuda.
    void aspecto() {
        // The parent is shown and exposed first, so its frame geometry is final when the dialog's
        // centre is compared with it, within two pixels.
        QFETCH(int, cual);
        QFETCH(QString, nombre);
        QFETCH(QString, titulo);
        QFETCH(QStringList, columnas);
        QFETCH(QString, cancelar);
        QFETCH(int, tema);
        QWidget padre;
        padre.setGeometry(40, 30, 720, 540);
        padre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        auto d = crear(cual, &padre);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));

        QCOMPARE(d->objectName(), nombre);
        QCOMPARE(d->windowTitle(), titulo);
        // Neither the close button hint nor the system menu hint may be set.
        QVERIFY(!(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(qAbs(d->frameGeometry().center().x() - padre.frameGeometry().center().x()) <= 2);
        QVERIFY(qAbs(d->frameGeometry().center().y() - padre.frameGeometry().center().y()) <= 2);

        QTableView* g = grilla(d.get());
        QVERIFY(g && buscar(d.get()));
        QStringList titulos;
        for (int i = 0; i < g->model()->columnCount(); ++i) titulos << g->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(titulos, columnas);
        // Las columnas entran en la grilla y cada dato entra entero en su columna.
        QVERIFY(g->model()->rowCount() > 0);
        for (int c = 0; c < columnas.size(); ++c) {
            // The column's right edge must lie inside the viewport, so no column is cut off or
            // needs horizontal scrolling.
            QVERIFY(g->columnViewportPosition(c) + g->columnWidth(c) <= g->viewport()->width());
            for (int f = 0; f < g->model()->rowCount(); ++f) {
                const QString dato = g->model()->index(f, c).data().toString();
                // Eight pixels are left for cell padding, and the failing text is printed with the
                // failure.
                QVERIFY2(g->fontMetrics().horizontalAdvance(dato) + 8 <= g->columnWidth(c), qPrintable(dato));
            }
        }
        // Un nombre de treinta letras mayúsculas (el largo de una razón social) entra entero.
        QVERIFY(g->fontMetrics().horizontalAdvance(QStringLiteral("COOPERATIVA VITIVINICOLA ANDES")) + 8 <= g->columnWidth(1));

        QCOMPARE(boton(d.get(), "cmdAnterior")->text(), QStringLiteral("&Anterior"));
        QCOMPARE(boton(d.get(), "cmdSiguiente")->text(), QStringLiteral("&Siguiente"));
        QCOMPARE(boton(d.get(), "cmdCancelar")->text(), cancelar);
        QPushButton* aceptar = boton(d.get(), "cmdAceptar");
        // Only the contribuyentes selector has cmdAceptar, and there it must be the default
        // button.
        QCOMPARE(aceptar != nullptr, cual == Contribuyentes);
        if (aceptar) {
            QCOMPARE(aceptar->text(), QStringLiteral("Aceptar"));
            QVERIFY(aceptar->isDefault());
        }
        // QTRY_COMPARE is used because the focus may reach the search field only after pending
        // events are processed.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(buscar(d.get())));

        QCOMPARE(temaAyuda(d.get()), tema);
        // The help page for the topic must exist on disk, in the help folder beside
        // RVX_DIR_PRUEBAS.
        QVERIFY(QFile::exists(QStringLiteral(RVX_DIR_PRUEBAS "/../help/tema-%1.html").arg(tema)));
    }

    void busqueda_data() {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("borrar");  // Backspaces después de escribir
        QTest::addColumn<QString>("esperada");
        // The calles by name are Av. Sanabria, Belgrano, Casandra, España, O'Higgins, Pje. 100%
        // Vecinos, Ruta_40, San Juan, Sanabria, Tucumán and Zapiola. Matching ignores case and may
        // hit anywhere in the name, and the first match in that order is chosen, so "SAN" picks
        // Av. Sanabria.
        QTest::newRow("primera en orden de nombre") << int(Calles) << "SAN" << 0 << "Av. Sanabria";
        QTest::newRow("en medio de una palabra") << int(Calles) << "andr" << 0 << "Casandra";
        QTest::newRow("hasta el blanco") << int(Calles) << "san j" << 0 << "San Juan";
        QTest::newRow("ñ y mayúsculas") << int(Calles) << "ESPAÑA" << 0 << "España";
        // %, _ and a single quote are matched as plain characters. No name contains "san%", so
        // that text falls to the no-match case.
        QTest::newRow("% es un carácter") << int(Calles) << "%" << 0 << "Pje. 100% Vecinos";
        QTest::newRow("_ es un carácter") << int(Calles) << "_" << 0 << "Ruta_40";
        QTest::newRow("comilla") << int(Calles) << "'" << 0 << "O'Higgins";
        QTest::newRow("% no es comodín") << int(Calles) << "san%" << 0 << "Zapiola";
        // With no match the calles selector selects the last row, Zapiola, and contribuyentes and
        // proveedores expect their last rows too, while localidades expects its first, Godoy Cruz.
        QTest::newRow("sin coincidencia: la última") << int(Calles) << "xyz" << 0 << "Zapiola";
        // Typing "tuc" and then three backspaces leaves the field empty, which returns the
        // selection to the first row.
        QTest::newRow("texto borrado: la primera") << int(Calles) << "tuc" << 3 << "Av. Sanabria";
        QTest::newRow("localidad") << int(Localidades) << "JUAN" << 0 << "San Juan";
        QTest::newRow("localidad sin coincidencia: la primera") << int(Localidades) << "xyz" << 0 << "Godoy Cruz";
        QTest::newRow("contribuyente") << int(Contribuyentes) << "pepe" << 0 << "Almacén Don Pepe S.R.L.";
        QTest::newRow("contribuyente sin coincidencia") << int(Contribuyentes) << "xyz" << 0 << "Pérez Juan";
        QTest::newRow("proveedor con acento") << int(Proveedores) << "ferretería" << 0 << "Ferretería Sur";
        QTest::newRow("proveedor sin coincidencia") << int(Proveedores) << "xyz" << 0 << "Pérez Juan (cliente)";
    }

    void busqueda() {
        QFETCH(int, cual);
        QFETCH(QString, texto);
        QFETCH(int, borrar);
        QFETCH(QString, esperada);
        // GrabadorMensajes records message boxes. None may appear, so a quote or wildcard in the
        // search text must not surface as an error.
        GrabadorMensajes mensajes;
        auto d = crear(cual);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        escribir(buscar(d.get()), texto);
        for (int i = 0; i < borrar; ++i) QTest::keyClick(buscar(d.get()), Qt::Key_Backspace);
        QCOMPARE(elegida(d.get()), esperada);
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    // Siguiente y Anterior recorren las coincidencias desde la fila elegida y se quedan en la última
    // que hay hacia cada lado.
    void siguienteAnterior() {
        // "SAN" matches four calles, in name order Av. Sanabria, Casandra, San Juan and Sanabria.
        // Four Siguiente clicks make three moves and then stay at Sanabria, and four Anterior
        // clicks walk back and stay at Av. Sanabria.
        frmPCalles d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        escribir(buscar(&d), QStringLiteral("SAN"));
        QStringList recorrido{elegida(&d)};
        for (const char* b : {"cmdSiguiente", "cmdSiguiente", "cmdSiguiente", "cmdSiguiente", "cmdAnterior", "cmdAnterior",
                              "cmdAnterior", "cmdAnterior"}) {
            QTest::mouseClick(boton(&d, b), Qt::LeftButton);
            recorrido << elegida(&d);
        }
        QCOMPARE(recorrido, (QStringList{"Av. Sanabria", "Casandra", "San Juan", "Sanabria", "Sanabria", "San Juan", "Casandra",
                                         "Av. Sanabria", "Av. Sanabria"}));
    }

    void enterEnLaBusqueda_data() {
        QTest::addColumn<int>("cual");
        QTest::newRow("calles") << int(Calles);
        QTest::newRow("contribuyentes (Aceptar es el botón por omisión)") << int(Contribuyentes);
    }

    // Enter en la búsqueda completa el nombre de la fila elegida sin moverse de ella (aunque una fila
    // anterior también contenga ese nombre), pasa a la grilla y no elige todavía.
    void enterEnLaBusqueda() {
        QFETCH(int, cual);
        auto d = crear(cual);
        d->show();
        // Waits for activation, not just exposure, because the key events below go to the focus
        // widget of the active window.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        // En calles la fila llega por Siguiente y su nombre, "Sanabria", también está en "Av. Sanabria",
        // que va antes; en contribuyentes Aceptar es el botón por omisión y el Enter no debe llegarle.
        escribir(buscar(d.get()), cual == Calles ? QStringLiteral("SAN") : QStringLiteral("e"));
        QTest::mouseClick(boton(d.get(), "cmdSiguiente"), Qt::LeftButton);
        if (cual == Calles) {
            QTest::mouseClick(boton(d.get(), "cmdSiguiente"), Qt::LeftButton);
            QTest::mouseClick(boton(d.get(), "cmdSiguiente"), Qt::LeftButton);
        }
        const QString antes = elegida(d.get());
        QCOMPARE(antes, cual == Calles ? QStringLiteral("Sanabria") : QStringLiteral("Pérez Juan"));
        // The button clicks may have taken the focus, so it is put back on the search field before
        // Return.
        buscar(d.get())->setFocus();
        QTest::keyClick(buscar(d.get()), Qt::Key_Return);
        QCOMPARE(buscar(d.get())->text(), antes);
        QCOMPARE(elegida(d.get()), antes);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grilla(d.get())));
        QVERIFY(d->isVisible());
        // The selector stays open and writes no block until a row is actually chosen.
        QVERIFY(leerTraspaso().isEmpty());
    }

    void elegir_data() {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("bloque");
        QTest::addColumn<QStringList>("campos");  // codigo, cuit, nombre, domicilio, etiqueta, postal, provincia
        const QString c = QStringLiteral("99"), q = QStringLiteral("11-11111111-1"), n = QStringLiteral("nombre anterior"),
                      dom = QStringLiteral("domicilio anterior"), e = QStringLiteral("etiqueta anterior"),
                      p = QStringLiteral("postal anterior"), pr = QStringLiteral("provincia anterior");
        // A block is its bracketed header followed by the fields, each preceded by \r.
        QTest::newRow("calle, Enter en la grilla")
            << int(Calles) << "higg" << "enter" << "[8264Calles]\r60\rO'Higgins" << QStringList{"60", q, "O'Higgins", dom, e, p, pr};
        QTest::newRow("calle, Enter y Enter")
            << int(Calles) << "ESPA" << "enter-enter" << "[8264Calles]\r90\rEspaña" << QStringList{"90", q, "España", dom, e, p, pr};
        QTest::newRow("calle, doble clic")
            << int(Calles) << "zap" << "doble-clic" << "[8264Calles]\r100\rZapiola" << QStringList{"100", q, "Zapiola", dom, e, p, pr};
        QTest::newRow("localidad: postal antes que provincia")
            << int(Localidades) << "godoy" << "enter" << "[8264Localidades]\r5002\rGodoy Cruz\r5501\rMendoza"
            << QStringList{"5002", q, n, dom, "Godoy Cruz", "5501", "Mendoza"};
        // A NULL postal code leaves an empty field, two \r with nothing between them, and an empty
        // postal label.
        QTest::newRow("localidad sin código postal")
            << int(Localidades) << "villa" << "enter" << "[8264Localidades]\r3001\rVilla Nueva\r\rCórdoba"
            << QStringList{"3001", q, n, dom, "Villa Nueva", "", "Córdoba"};
        // The C.U.I.T. is stored as the plain number 30500010912 but appears in the block as
        // 30-50001091-2.
        QTest::newRow("contribuyente a una etiqueta, Aceptar")
            << int(Contribuyentes) << "almac" << "aceptar" << "[8264Con]\r30-50001091-2\rAlmacén Don Pepe S.R.L."
            << QStringList{c, "30-50001091-2", n, dom, "Almacén Don Pepe S.R.L.", p, pr};
        QTest::newRow("contribuyente a un campo, Enter en la grilla")
            << int(Contribuyentes) << "pérez" << "enter" << "[8264Con]\r20-12345678-6\rPérez Juan"
            << QStringList{c, "20-12345678-6", "Pérez Juan", dom, e, p, pr};
        // The proveedor domicilio joins street, number, floor, apartment and neighbourhood with
        // single spaces.
        QTest::newRow("proveedor completo")
            << int(Proveedores) << "sur" << "enter" << "[8264Proveedor]\r27-22222222-6\rFerretería Sur\rAv. Colón 1450 3 B Centro"
            << QStringList{c, "27-22222222-6", "Ferretería Sur", "Av. Colón 1450 3 B Centro", e, p, pr};
        // Empty floor, apartment and neighbourhood still get their separating spaces, so "Mitre",
        // "123" and three empty parts give "Mitre 123" followed by three blanks.
        QTest::newRow("proveedor sin piso, depto ni barrio: blancos al final")
            << int(Proveedores) << "norte" << "doble-clic" << "[8264Proveedor]\r30-71111111-3\rDistribuidora Norte S.A.\rMitre 123   "
            << QStringList{c, "30-71111111-3", "Distribuidora Norte S.A.", "Mitre 123   ", e, p, pr};
        // A NULL number adds one more empty part: "Ruta 40" followed by four blanks.
        QTest::newRow("proveedor con datos nulos")
            << int(Proveedores) << "acopio" << "enter" << "[8264Proveedor]\r33-99999999-4\rAcopio del Valle\rRuta 40    "
            << QStringList{c, "33-99999999-4", "Acopio del Valle", "Ruta 40    ", e, p, pr};
    }

    // Elegir deja el bloque exacto y cierra; el lector lo pasa a los campos de quien llamó (los de
    // máscara con su máscara intacta) y deja el canal vacío.
    void elegir() {
        // The handler given to cuandoAparezca drives the dialog. It is registered before exec(),
        // which blocks until the dialog closes.
        QFETCH(int, cual);
        QFETCH(QString, texto);
        QFETCH(QString, forma);
        QFETCH(QString, bloque);
        QFETCH(QStringList, campos);
        GrabadorMensajes mensajes;
        Llamador l;
        l.ventana.show();
        auto d = crear(cual, &l.ventana);
        cuandoAparezca([&](QDialog* s) {
            QVERIFY(QTest::qWaitForWindowActive(s));
            escribir(buscar(s), texto);
            QTableView* g = grilla(s);
            if (forma == QLatin1String("enter")) {
                QTest::keyClick(g, Qt::Key_Return);
            } else if (forma == QLatin1String("enter-enter")) {
                // In the enter-enter form the first Return in the search field only moves the
                // focus to the grid, as enterEnLaBusqueda checks; the keypad Enter on the grid
                // then makes the choice.
                QTest::keyClick(buscar(s), Qt::Key_Return);
                QCOMPARE(s->focusWidget(), static_cast<QWidget*>(g));
                QTest::keyClick(g, Qt::Key_Enter);
            } else if (forma == QLatin1String("doble-clic")) {
                // Como el ratón de verdad: el primer clic llega antes que el doble.
                const QPoint centro = g->visualRect(g->currentIndex()).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
            } else {
                QTest::mouseClick(boton(s, "cmdAceptar"), Qt::LeftButton);
            }
        });
        // Accepted means a row was chosen, and the channel must then hold the block exactly.
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        QCOMPARE(leerTraspaso(), bloque);

        bool leido = false;
        switch (cual) {
        case Calles: leido = LeerCalle(l.codigo, l.nombre); break;
        case Localidades: leido = LeerLocalidad(l.codigo, l.etiqueta, l.postal, l.provincia); break;
        case Contribuyentes:
            // The aceptar row sends the contribuyente name to a label and the Enter row sends it
            // to a line edit, covering both kinds of target.
            leido = forma == QLatin1String("aceptar") ? LeerContribuyente(l.cuit, l.etiqueta) : LeerContribuyente(l.cuit, l.nombre);
            break;
        default: leido = LeerProveedor(l.cuit, l.nombre, l.domicilio); break;
        }
        QVERIFY(leido);
        QCOMPARE(l.valores(), campos);
        // A reader that writes through the fields must leave their input masks as they were.
        QCOMPARE(l.codigo->inputMask(), QStringLiteral("99999"));
        QCOMPARE(l.cuit->inputMask(), QStringLiteral("99-99999999-9"));
        // Reading consumes the block, so the channel is empty afterwards.
        QVERIFY(leerTraspaso().isEmpty());
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    // El domicilio es optativo: con solo la C.U.I.T. el bloque se lee igual y se vacía el canal.
    void proveedorSoloCuit() {
        // ponerTraspaso places the block in the channel as a closed selector would, without
        // opening any dialog.
        ponerTraspaso(QStringLiteral("[8264Proveedor]\r30-71111111-3\rDistribuidora Norte S.A.\rMitre 123   "));
        Llamador l;
        QVERIFY(LeerProveedor(l.cuit));
        QCOMPARE(l.cuit->text(), QStringLiteral("30-71111111-3"));
        QCOMPARE(l.nombre->text(), QStringLiteral("nombre anterior"));
        QVERIFY(leerTraspaso().isEmpty());
    }

    void cancelar_data() {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("forma");
        QTest::newRow("calles, Cancelar") << int(Calles) << "clic";
        QTest::newRow("calles, Esc") << int(Calles) << "esc";
        QTest::newRow("contribuyentes, Cancelar") << int(Contribuyentes) << "clic";
        QTest::newRow("contribuyentes, Enter sobre Cancelar (Aceptar es el botón por omisión)") << int(Contribuyentes) << "enter";
        QTest::newRow("proveedores, Esc") << int(Proveedores) << "esc";
    }

    // Cancelar no escribe nada: el lector no encuentra bloque y los campos de quien llamó no cambian.
    void cancelar() {
        // Each way of dismissing must return Rejected, leave the channel empty and leave every
        // field of the caller as it was.
        QFETCH(int, cual);
        QFETCH(QString, forma);
        Llamador l;
        l.ventana.show();
        const QStringList antes = l.valores();
        auto d = crear(cual, &l.ventana);
        cuandoAparezca([forma](QDialog* s) {
            escribir(buscar(s), QStringLiteral("a"));
            if (forma == QLatin1String("esc")) {
                QTest::keyClick(buscar(s), Qt::Key_Escape);
            } else if (forma == QLatin1String("enter")) {
                QVERIFY(QTest::qWaitForWindowActive(s));
                // Aceptar is the default button here, yet Return on the focused Cancelar button
                // must still cancel.
                boton(s, "cmdCancelar")->setFocus();
                QTest::keyClick(boton(s, "cmdCancelar"), Qt::Key_Return);
            } else {
                QTest::mouseClick(boton(s, "cmdCancelar"), Qt::LeftButton);
            }
        });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QVERIFY(leerTraspaso().isEmpty());
        // None of the readers finds a block, so all return false.
        QVERIFY(!LeerCalle(l.codigo, l.nombre));
        QVERIFY(!LeerContribuyente(l.cuit, l.nombre));
        QVERIFY(!LeerProveedor(l.cuit, l.nombre, l.domicilio));
        QCOMPARE(l.valores(), antes);
    }

    void lectoresNoTocanLoAjeno_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dueno");  // el lector al que sí le corresponde ("" ninguno)
        // None of these texts is a whole block: a window name, free text, a header with no values,
        // a localidad with a field missing, and a header that is not at the start.
        QTest::newRow("nombre de una ventana") << "frmP370" << "";
        QTest::newRow("texto cualquiera") << "Mitre 123" << "";
        QTest::newRow("rótulo sin valores") << "[8264Calles]" << "";
        QTest::newRow("localidad incompleta") << "[8264Localidades]\r5001\rMendoza" << "";
        QTest::newRow("rótulo dentro de otro texto") << "Nota: [8264Calles]\r10\rMitre" << "";
        QTest::newRow("bloque de contribuyente") << "[8264Con]\r20-12345678-6\rPérez Juan" << "contribuyente";
        QTest::newRow("bloque de proveedor") << "[8264Proveedor]\r27-22222222-6\rFerretería Sur\rAv. Colón 1450 3 B Centro"
                                             << "proveedor";
        QTest::newRow("bloque de calle") << "[8264Calles]\r10\rTucumán" << "calle";
    }

    // Cada lector ignora lo que no es su bloque: devuelve false, no toca los campos ni vacía el canal.
    void lectoresNoTocanLoAjeno() {
        // For each reader that does not own the text, the channel is refilled, the read must fail,
        // and neither the channel nor any field may change. The owning reader is skipped because
        // it would consume the block.
        QFETCH(QString, texto);
        QFETCH(QString, dueno);
        Llamador l;
        const QStringList antes = l.valores();
        const QList<std::pair<QString, std::function<bool()>>> lectores{
            {QStringLiteral("calle"), [&] { return LeerCalle(l.codigo, l.nombre); }},
            {QStringLiteral("localidad"), [&] { return LeerLocalidad(l.codigo, l.etiqueta, l.postal, l.provincia); }},
            {QStringLiteral("contribuyente"), [&] { return LeerContribuyente(l.cuit, l.etiqueta); }},
            {QStringLiteral("contribuyente"), [&] { return LeerContribuyente(l.cuit, l.nombre); }},
            {QStringLiteral("proveedor"), [&] { return LeerProveedor(l.cuit, l.nombre, l.domicilio); }},
        };
        for (const auto& [nombre, leer] : lectores) {
            if (nombre == dueno) continue;
            ponerTraspaso(texto);
            QVERIFY2(!leer(), qPrintable(nombre));
            QCOMPARE(leerTraspaso(), texto);
            QCOMPARE(l.valores(), antes);
        }
    }

    void listaVacia_data() {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QString>("borrar");
        QTest::addColumn<QString>("aviso");
        // borrar is the cTipoCont value deleted, 'D' for contribuyentes and 'I' for proveedores,
        // which empties each list. The two notices differ in capitalization as written.
        QTest::newRow("contribuyentes") << int(Contribuyentes) << "D" << "No hay contribuyentes cargados.";
        QTest::newRow("proveedores") << int(Proveedores) << "I" << "No hay Proveedores cargados.";
    }

    // Sin filas del tipo pedido se avisa una vez, la búsqueda queda deshabilitada y elegir no deja nada.
    void listaVacia() {
        QFETCH(int, cual);
        QFETCH(QString, borrar);
        QFETCH(QString, aviso);
        Transaccion t(bd());  // se deshace al salir: las filas vuelven para las demás pruebas
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE cTipoCont = ?"), {borrar});
        GrabadorMensajes mensajes;
        auto d = crear(cual);
        cuandoAparezca([&](QDialog* s) {
            // QTRY_COMPARE is used because the notice may appear only after the dialog is shown;
            // exactly one is expected.
            QTRY_COMPARE(mensajes.mostrados.size(), 1);
            QVERIFY(!buscar(s)->isEnabled());
            // Return on the empty grid, and Aceptar when present, must neither choose a row nor
            // close the dialog.
            QTest::keyClick(grilla(s), Qt::Key_Return);
            if (QPushButton* aceptar = boton(s, "cmdAceptar")) QTest::mouseClick(aceptar, Qt::LeftButton);
            QVERIFY(s->isVisible());
            QTest::mouseClick(boton(s, "cmdCancelar"), Qt::LeftButton);
        });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        // Counted again after closing, so the notice was not shown a second time, with the title
        // Atención and the information icon.
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto, aviso);
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Atención"));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Informacion);
        QVERIFY(leerTraspaso().isEmpty());
    }

    void tipoContribuyente_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("queda");
        QTest::addColumn<QStringList>("lista");
        const QStringList directos{"Almacén Don Pepe S.R.L.", "Pérez Juan"};
        const QStringList otros{"Acopio del Valle", "Distribuidora Norte S.A.", "Ferretería Sur", "Pérez Juan (cliente)"};
        QTest::newRow("0: directos") << 0 << 0 << directos;
        QTest::newRow("1: clientes y proveedores") << 1 << 1 << otros;
        // Out-of-range types, such as 7 or -1, fall back to 0.
        QTest::newRow("7 pasa a 0") << 7 << 0 << directos;
        QTest::newRow("-1 pasa a 0") << -1 << 0 << directos;
    }

    // Cambiar el tipo vuelve a leer la lista, también después de haber mostrado el otro tipo.
    void tipoContribuyente() {
        // A new dialog starts at type 0. Setting the other type first makes the second call a real
        // change after a different list was loaded: for 7 the dialog goes 0, 1 and then 7, which
        // reads back as 0 with the 'D' list.
        QFETCH(int, tipo);
        QFETCH(int, queda);
        QFETCH(QStringList, lista);
        frmPContribuyentes d;
        QCOMPARE(d.TipoContribuyente(), 0);
        d.setTipoContribuyente(tipo == 1 ? 0 : 1);
        d.setTipoContribuyente(tipo);
        QCOMPARE(d.TipoContribuyente(), queda);
        QCOMPARE(nombres(&d), lista);
        // After each reload the first row is selected.
        QCOMPARE(elegida(&d), lista.first());
    }

    // Mientras está abierto, el selector recupera el foco si otra ventana del programa se lo quita.
    void retieneElFoco() {
        QWidget otra;
        otra.setGeometry(0, 0, 200, 100);
        otra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&otra));
        frmPCalles d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        otra.activateWindow();
        // The short wait lets the other window's activation take place before QTRY_COMPARE checks
        // that the selector took it back.
        QTest::qWait(50);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&d));
        // Once hidden, the selector no longer reclaims activation, so the other window keeps it.
        d.hide();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
    }
};

// The widgets need the full QApplication.
QTEST_MAIN(TstSelectores)
#include "tst_selectores.moc"
