// Clientes y proveedores (frmp301 en modo "CP"), manejada como la maneja el usuario: teclas, foco,
// botones y grilla, con la base entregada copiada para cada prueba.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPLocalidades.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/traspaso.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/ayuda.h"
#include "register/ventanas/frmp301.h"
#include "register/ventanas/menus_clientes.h"

using namespace rvx;

using prueba::cuandoAparezca;
using prueba::reemplazar;

namespace {

// Expected window title. desdeElMenu also compares against it, and the error titles in
// fallasDeLaBase_data begin with the same words.
const QString kTitulo = QStringLiteral("Clientes/Proveedores");

// Una fila de [8264Con] con todas sus columnas, para comparar antes y después.
QVariantList fila(double cuit, const QString& tipo) {
    // Returns every column of the first matching row in the table's own column order, so callers
    // compare by position (index 1 is the name, 5 the door number, 8 the neighbourhood). It
    // returns an empty list when nothing matches, which lets callers test absence with isEmpty().
    const auto f = bd().filas(QStringLiteral("SELECT * FROM [8264Con] WHERE nCuit = ? AND cTipoCont = ?"), {cuit, tipo});
    return f.isEmpty() ? QVariantList() : f.first();
}

// Converts the first value of the query to int. Every caller passes a COUNT(*) query, so the
// result is a row count.
int cantidad(const QString& sql, const QVariantList& valores = {}) { return bd().escalar(sql, valores).toInt(); }

// Inserts a contact whose address is always the same: street 20 "Belgrano", number 455, floor 2,
// department A, locality 5002. Only CUIT, name, type and neighbourhood vary.
// modificarDesdeLaGrilla reads these fixed values back from the screen, so changing them here
// means changing its expectations too.
void insertarCon(double cuit, const QString& tipo, const QString& nombre, const QString& barrio = QStringLiteral("Centro")) {
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle, nNroDom, cPisoDom, "
                                 "cDeptoDom, cBarrioDom, nCodLoc, cEstPostal, cTel) VALUES (?, ?, ?, 20, 'Belgrano', 455, '2', 'A', ?, "
                                 "5002, 'M5501', '261-4455667')"),
                  {cuit, nombre, tipo, barrio});
}

// Address values as the user types them. Even the numeric codes are strings because completar
// writes them into line edits. Brace initialisers in the tests follow this field order: street
// code, number, floor, department, neighbourhood, locality code.
struct Domicilio {
    QString calle, nro, piso, depto, barrio, localidad;
};

}  // namespace

// Each private slot is a QtTest case, with init and cleanup run around each case and each data
// row. The fixture owns a fresh environment and a fresh window per case, so no state carries over
// between cases.
class TstFrmp301 : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Created by abrir and destroyed in cleanup. tecladoDeLaGrilla also resets it and opens it
    // again so the grid lists rows inserted after the first opening.
    std::unique_ptr<frmp301> ventana_;

    // Looks up a child of the window by objectName. A missing name calls qFatal, which stops the
    // whole run rather than failing one case. abrir must have created the window first.
    template <class T>
    T* control(const char* nombre) {
        T* w = ventana_->findChild<T*>(QString::fromLatin1(nombre));
        if (!w) qFatal("falta el control %s", nombre);
        return w;
    }
    QLineEdit* campo(const char* nombre) { return control<QLineEdit>(nombre); }
    QPushButton* boton(const char* nombre) { return control<QPushButton>(nombre); }
    QTableView* grilla() { return control<QTableView>("DBGrid1"); }
    // Returns the objectName of the widget with application focus, or an empty string when nothing
    // has focus. cuitAlSalir relies on the empty string when comparing against its destination
    // column.
    QString foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // Opens the window in kModoClientes mode and waits until it is active, because the key clicks
    // and focus checks that follow need an active window. A QVERIFY failure here returns only from
    // this helper; the failure is still recorded for the case.
    void abrir() {
        ventana_ = std::make_unique<frmp301>(frmp301::kModoClientes);
        ventana_->show();
        ventana_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    }

    // Enter en el campo con foco: pasa al siguiente, como el tabulador.
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    // CUIT y Enter: abre la fila del CUIT (o deja la ventana lista para el alta).
    void ingresarCuit(const QString& digitos) {
        // The Enter that follows leaves the CUIT field. That is what triggers the check of the
        // number and the loading of an existing row.
        reemplazar(campo("MECuit"), digitos);
        enter();
    }

    // Nombre y domicilio recorriendo los campos con Enter, como lo hace el usuario.
    void completar(const QString& nombre, const Domicilio& d) {
        // The walk must start with focus on the name field, i.e. right after ingresarCuit with a
        // valid number. The QCOMPAREs along the way confirm that the Enter chain reached each
        // checkpoint.
        QCOMPARE(foco(), QStringLiteral("TxtRazon"));
        reemplazar(campo("TxtRazon"), nombre);
        enter();
        QCOMPARE(foco(), QStringLiteral("MECodCalle"));
        // Leaving the street code with Enter looks it up in the catalog; a known code fills the
        // street name and moves focus to it.
        reemplazar(campo("MECodCalle"), d.calle);
        enter();
        QCOMPARE(foco(), QStringLiteral("lblCalle"));
        // The street name is already filled from the catalog, so a bare Enter passes over it
        // unchanged.
        enter();
        // Number, floor and department are written by name without checking focus; only the Enter
        // sequence moves along them.
        reemplazar(campo("MENro"), d.nro);
        enter();
        reemplazar(campo("MEPiso"), d.piso);
        enter();
        reemplazar(campo("MEDpto"), d.depto);
        enter();
        reemplazar(campo("TxtBarrio"), d.barrio);
        enter();
        // The chain must reach the locality field, because only the final Enter out of it fills
        // the locality, postal code and province labels.
        QCOMPARE(foco(), QStringLiteral("MELoca"));
        reemplazar(campo("MELoca"), d.localidad);
        enter();
    }

    // QTest clicks at the centre of the widget when no position is given.
    void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Linear search of column 0 for a CUIT written with dashes, e.g. "27-22222222-8". It returns
    // the first matching row, or -1 when there is none.
    int filaEnGrilla(const QString& cuitConGuiones) {
        auto* m = grilla()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == cuitConGuiones) return i;
        return -1;
    }

    void dobleClicEnFila(int f) {
        QTableView* g = grilla();
        // The double-click targets the centre of the name cell (column 1) of row f.
        const QRect r = g->visualRect(g->model()->index(f, 1));
        // Without this first click, the grid would not have focus, and the double-click would not
        // act as the user's does.
        clic(g->viewport());  // el primer clic le da el foco a la grilla, como al usuario
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    void verificarVacia() {
        // Dashes and spaces are stripped, so a masked field that shows only its separators (such
        // as an empty CUIT) counts as empty. The failure message names the field.
        for (const char* n : {"MECuit", "TxtRazon", "MECodCalle", "lblCalle", "MENro", "MEPiso", "MEDpto", "TxtBarrio", "MELoca"})
            QVERIFY2(campo(n)->text().remove(QLatin1Char('-')).trimmed().isEmpty(), n);
        // After the window clears, the locality, postal code and province labels must also be
        // blank.
        for (const char* n : {"LblLoca", "lblPostal", "LblProvincia"}) QVERIFY2(control<QLabel>(n)->text().isEmpty(), n);
    }

    // Modify and Delete always share one expected state; Add has its own. Examples: (true, false)
    // after a new CUIT, (false, true) after opening an existing row.
    void verificarBotones(bool agregar, bool modificarEliminar) {
        QCOMPARE(boton("CmdAgregar")->isEnabled(), agregar);
        QCOMPARE(boton("CmdModificar")->isEnabled(), modificarEliminar);
        QCOMPARE(boton("CmdEliminar")->isEnabled(), modificarEliminar);
    }

private slots:
    void init() {
        // The locale is set before any window exists, so widgets created afterwards use Spanish
        // (Argentina) formatting.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        limpiarTraspaso();
        // A new environment per case prepares a working copy of the "datos" database, so rows
        // inserted by one case are gone in the next.
        entorno_ = std::make_unique<prueba::Entorno>();
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
    }

    void cleanup() {
        // Closes the help window if a case left one open, then tears down in reverse order of
        // creation: window, database, environment.
        if (QWidget* v = ventanaAyuda()) v->close();
        ventana_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    void aspectoAlAbrir() {
        abrir();
        QCOMPARE(ventana_->windowTitle(), kTitulo);
        // Neither the minimise/maximise hints nor the system menu hint may be present.
        QVERIFY(!(ventana_->windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(ventana_->minimumSize(), ventana_->maximumSize());
        const QList<std::pair<const char*, QString>> botones{{"CmdAgregar", "&Agregar"},   {"CmdModificar", "&Modificar"},
                                                             {"CmdEliminar", "&Eliminar"}, {"CmdSalir", "&Salir"},
                                                             {"CmdAyuda", "&Ayuda"}};
        for (const auto& [n, t] : botones) QCOMPARE(boton(n)->text(), t);
        verificarBotones(false, false);
        // inputMask() returns "mask;blank". Taking the part before the semicolon compares only the
        // mask itself.
        QCOMPARE(campo("MECuit")->inputMask().section(QLatin1Char(';'), 0, 0), QStringLiteral("99-99999999-9"));
        for (const char* n : {"MECodCalle", "MENro", "MELoca"})
            QCOMPARE(campo(n)->inputMask().section(QLatin1Char(';'), 0, 0), QStringLiteral("99999"));
        const QList<std::pair<const char*, int>> largos{{"TxtRazon", 30}, {"lblCalle", 22}, {"MEPiso", 2}, {"MEDpto", 3}, {"TxtBarrio", 15}};
        for (const auto& [n, l] : largos) QCOMPARE(campo(n)->maxLength(), l);
        // Street, floor, department and locality codes start disabled; alta shows that entering a
        // new CUIT enables them.
        for (const char* n : {"MECodCalle", "MEPiso", "MEDpto", "MELoca"}) QVERIFY2(!campo(n)->isEnabled(), n);
        for (const char* n : {"MECuit", "TxtRazon", "lblCalle", "MENro", "TxtBarrio"}) QVERIFY2(campo(n)->isEnabled(), n);
        QCOMPARE(foco(), QStringLiteral("MECuit"));

        QStringList rotulos;
        // Captions are found by their text among all labels, not by objectName.
        for (QLabel* l : ventana_->findChildren<QLabel*>()) rotulos << l->text();
        for (const char* r : {"C.U.I.T.:", "Calle:", "Nro:", "Piso:", "Dpto.:", "Barrio:", "Localidad:", "C.P.:", "Provincia:"})
            QVERIFY2(rotulos.contains(QString::fromUtf8(r)), r);
        auto* m = grilla()->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("C.U.I.T."));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Razón Social"));
        // The copied database has no contacts, so the grid opens empty.
        QCOMPARE(m->rowCount(), 0);
    }

    // "Ayuda" y F1 abren la página de esta ventana, la que se entrega con el programa.
    void ayuda() {
        // Builds a help folder under the app folder from three files in the source tree's help
        // directory. Both the button and F1 must show tema-19.html, and no message may appear.
        const QString ayuda = entorno_->carpetaApp() + QStringLiteral("/help");
        QVERIFY(QDir().mkpath(ayuda));
        for (const char* a : {"indice.html", "estilo.css", "tema-19.html"})
            QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_PRUEBAS "/../help/") + QLatin1String(a), ayuda + QLatin1Char('/') + QLatin1String(a)));
        abrir();
        GrabadorMensajes m;
        // Returns the file name shown in txtAyuda only while the help window is visible, so a
        // hidden window makes the comparison fail.
        auto pagina = [] {
            QWidget* v = ventanaAyuda();
            return v && v->isVisible() ? v->findChild<QTextBrowser*>(QStringLiteral("txtAyuda"))->source().fileName() : QString();
        };
        clic(boton("CmdAyuda"));
        QCOMPARE(pagina(), QStringLiteral("tema-19.html"));
        QCOMPARE(temasAyuda(ayuda).value(0).titulo, QStringLiteral("Clientes y proveedores"));
        ventanaAyuda()->close();
        // Reactivates the form after closing help, so the F1 key reaches ventana_ rather than
        // another window.
        ventana_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
        QTest::keyClick(ventana_.get(), Qt::Key_F1);
        QCOMPARE(pagina(), QStringLiteral("tema-19.html"));
        QVERIFY(m.mostrados.isEmpty());
    }

    // Alt con una letra que ningún control usa no la escribe en el campo; "Provincia" queda alineada con
    // los datos de arriba (piso y departamento).
    void altYAlineacion() {
        abrir();
        ingresarCuit(QStringLiteral("20123456786"));
        reemplazar(campo("TxtRazon"), QStringLiteral("ABC"));
        // Alt+X matches no mnemonic and must not insert an X; the plain X on the next key click
        // must.
        QTest::keyClick(campo("TxtRazon"), Qt::Key_X, Qt::AltModifier);
        QCOMPARE(campo("TxtRazon")->text(), QStringLiteral("ABC"));
        QTest::keyClick(campo("TxtRazon"), Qt::Key_X);
        QCOMPARE(campo("TxtRazon")->text(), QStringLiteral("ABCX"));
        // Left edge of a widget in window coordinates, so labels and fields in different
        // containers can be compared.
        auto x = [this](QWidget* w) { return w->mapTo(ventana_.get(), QPoint(0, 0)).x(); };
        QCOMPARE(x(control<QLabel>("LblProvincia")), x(campo("MEPiso")));
        QCOMPARE(x(control<QLabel>("lblTitProvincia")), x(control<QLabel>("lblTitPiso")));
    }

    // Alta completa con el teclado. Piso, departamento y barrio en blanco se guardan como un blanco.
    void alta_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("piso");
        QTest::addColumn<QString>("depto");
        QTest::addColumn<QString>("barrio");
        // A CUIT whose last digit is the correct check digit.
        QTest::newRow("verificador común") << "20123456786" << "3" << "B" << "Centro";
        // 20-12345600: el verificador da 10 y se recalcula como 23-12345600, que da 9.
        QTest::newRow("verificador recalculado con 23") << "20123456009" << "3" << "B" << "Centro";
        // A company CUIT with floor, department and neighbourhood left empty.
        QTest::newRow("piso, dpto. y barrio en blanco") << "30712345671" << "" << "" << "";
    }

    void alta() {
        QFETCH(QString, cuit);
        QFETCH(QString, piso);
        QFETCH(QString, depto);
        QFETCH(QString, barrio);
        abrir();
        GrabadorMensajes m;
        ingresarCuit(cuit);
        // A CUIT not found in the database leaves the window ready to add: Add enabled, Modify and
        // Delete disabled, code fields enabled.
        verificarBotones(true, false);
        for (const char* n : {"MECodCalle", "MEPiso", "MEDpto", "MELoca"}) QVERIFY2(campo(n)->isEnabled(), n);
        completar(QStringLiteral("Peñalba e Hijos S.R.L."), {"10", "1234", piso, depto, barrio, "5001"});
        // Street 10 and locality 5001 come from the copied catalog: "Av. San Martín", and Mendoza
        // with postal code 5500.
        QCOMPARE(campo("lblCalle")->text(), QStringLiteral("Av. San Martín"));
        QCOMPARE(control<QLabel>("LblLoca")->text(), QStringLiteral("Mendoza"));
        QCOMPARE(control<QLabel>("lblPostal")->text(), QStringLiteral("5500"));
        QCOMPARE(control<QLabel>("LblProvincia")->text(), QStringLiteral("Mendoza"));
        QVERIFY(m.mostrados.isEmpty());

        clic(boton("CmdAgregar"));
        // Exactly one message, with no icon.
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Alta Realizada")});
        QCOMPARE(m.mostrados[0].icono, Icono::Ninguno);
        // El nombre se guarda en mayúsculas, como en el padrón.
        const QVariantList f = fila(cuit.toDouble(), QStringLiteral("I"));
        // Twelve columns in insertarCon's order: CUIT, upper-case name, type "I", street code 10,
        // street name, number 1234, floor, department, neighbourhood, locality 5001, then two
        // nulls. Empty floor, department or neighbourhood is expected as a single space. Numbers
        // are compared as doubles.
        QCOMPARE(f, (QVariantList{cuit.toDouble(), QStringLiteral("PEÑALBA E HIJOS S.R.L."), QStringLiteral("I"), 10.0,
                                  QStringLiteral("Av. San Martín"), 1234.0, piso.isEmpty() ? QStringLiteral(" ") : piso,
                                  depto.isEmpty() ? QStringLiteral(" ") : depto, barrio.isEmpty() ? QStringLiteral(" ") : barrio,
                                  5001.0, QVariant(), QVariant()}));
        // For example, "20123456786" becomes "20-12345678-6", the form the grid shows.
        const QString conGuiones = cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.right(1);
        const int enGrilla = filaEnGrilla(conGuiones);
        QVERIFY(enGrilla >= 0);
        QCOMPARE(grilla()->model()->index(enGrilla, 1).data().toString(), QStringLiteral("PEÑALBA E HIJOS S.R.L."));
        // After a successful add, the form clears, all three action buttons disable and focus
        // moves to Salir.
        verificarVacia();
        verificarBotones(false, false);
        QCOMPARE(foco(), QStringLiteral("CmdSalir"));
    }

    // El CUIT se controla al dejarlo hacia otro campo; hacia Salir, Ayuda o la grilla no se controla.
    void cuitAlSalir_data() {
        QTest::addColumn<QString>("cuit");
        // The rows cover a wrong check digit, a missing check digit, fewer than ten digits and a
        // blank field when leaving with Enter. A mouse move to another field is still checked;
        // moving to Salir, Ayuda or the grid is not, even with a bad or empty number.
        QTest::addColumn<QString>("destino");  // vacío: Enter
        QTest::addColumn<QString>("aviso");    // vacío: ninguno
        QTest::newRow("dígito equivocado") << "20123456781" << "" << "dígito erróneo";
        QTest::newRow("sin verificador") << "2012345678" << "" << "dígito erróneo";
        QTest::newRow("menos de 10 dígitos") << "201234567" << "" << "Ingrese Nro.Correcto";
        QTest::newRow("en blanco") << "" << "" << "Ingrese Nro.Correcto";
        QTest::newRow("a otro campo con el mouse") << "20123456781" << "TxtBarrio" << "dígito erróneo";
        QTest::newRow("hacia Salir") << "20123456781" << "CmdSalir" << "";
        QTest::newRow("hacia Ayuda") << "201" << "CmdAyuda" << "";
        QTest::newRow("hacia la grilla") << "" << "DBGrid1" << "";
    }

    void cuitAlSalir() {
        QFETCH(QString, cuit);
        QFETCH(QString, destino);
        QFETCH(QString, aviso);
        abrir();
        GrabadorMensajes m;
        reemplazar(campo("MECuit"), cuit);
        if (destino.isEmpty())
            enter();
        else
            ventana_->findChild<QWidget*>(destino)->setFocus(Qt::MouseFocusReason);
        if (aviso.isEmpty()) {
            QVERIFY(m.mostrados.isEmpty());
            // With no warning, focus must have reached the destination itself.
            QCOMPARE(foco(), destino);
        } else {
            QCOMPARE(m.textos(), QStringList{aviso});
            QCOMPARE(m.mostrados[0].icono, Icono::Ninguno);
            // Warnings carry no icon and use the application title.
            QCOMPARE(m.mostrados[0].titulo, kTituloAplicacion);
            QCOMPARE(foco(), QStringLiteral("MECuit"));
            // A blank CUIT is rewritten as "0" once the dashes are stripped.
            if (cuit.isEmpty()) QCOMPARE(campo("MECuit")->text().remove(QLatin1Char('-')).trimmed(), QStringLiteral("0"));
        }
        // Whatever the path, nothing is saved, no button enables and the locality field stays
        // disabled.
        verificarBotones(false, false);
        QVERIFY(!campo("MELoca")->isEnabled());
        QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Con]")), 0);
    }

    // Lo que falta se avisa en orden y el foco va al campo; no se escribe nada.
    void validacion_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("calle");
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("enfocado");
        // Names and streets made only of spaces count as missing. Each row fills the earlier
        // fields, so exactly one is missing: name before street before locality.
        QTest::newRow("sin nombre") << "   " << "" << "" << "Ingrese Nombre o Razón Social" << "TxtRazon";
        QTest::newRow("sin calle") << "Lucía Gómez" << "  " << "5001" << "Ingrese nombre de Calle" << "lblCalle";
        QTest::newRow("sin localidad") << "Lucía Gómez" << "Calle Nueva" << "" << "Ingrese Código de Localidad" << "MELoca";
    }

    void validacion() {
        QFETCH(QString, nombre);
        QFETCH(QString, calle);
        QFETCH(QString, localidad);
        QFETCH(QString, aviso);
        QFETCH(QString, enfocado);
        abrir();
        GrabadorMensajes m;
        ingresarCuit(QStringLiteral("20123456786"));
        // reemplazar without Enter, so only the locality's Enter (when given) triggers a lookup.
        reemplazar(campo("TxtRazon"), nombre);
        reemplazar(campo("lblCalle"), calle);
        // In the "sin localidad" row the field is left untouched and the Add button is pressed
        // with it empty.
        if (!localidad.isEmpty()) {
            reemplazar(campo("MELoca"), localidad);
            enter();
        }
        clic(boton("CmdAgregar"));
        QCOMPARE(m.textos(), QStringList{aviso});
        QCOMPARE(m.mostrados[0].icono, Icono::Ninguno);
        QCOMPARE(m.mostrados[0].titulo, kTituloAplicacion);
        QCOMPARE(foco(), enfocado);
        QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Con]")), 0);
        // Add stays enabled after the warning so the user can fix the field and retry.
        QVERIFY(boton("CmdAgregar")->isEnabled());
    }

    // Un cliente elegido en la grilla (doble clic o Enter) se abre al dejar el CUIT y se modifica sin
    // perder lo que no se tocó, el barrio incluido.
    void modificarDesdeLaGrilla_data() {
        QTest::addColumn<bool>("conEnter");
        QTest::newRow("doble clic") << false;
        QTest::newRow("Enter en la grilla") << true;
    }

    void modificarDesdeLaGrilla() {
        QFETCH(bool, conEnter);
        // Two rows; the second has its own neighbourhood, "Bombal", so the test can show it
        // survives a change.
        insertarCon(20123456786.0, QStringLiteral("I"), QStringLiteral("Distribuidora Andina"));
        insertarCon(27222222228.0, QStringLiteral("I"), QStringLiteral("Ferretería Cuyo"), QStringLiteral("Bombal"));
        // Full copy of the row before editing; after the change it must differ only in name and
        // number.
        const QVariantList antes = fila(27222222228.0, QStringLiteral("I"));
        abrir();
        GrabadorMensajes m;
        const int f = filaEnGrilla(QStringLiteral("27-22222222-8"));
        QCOMPARE(grilla()->model()->rowCount(), 2);
        QVERIFY(f >= 0);
        if (conEnter) {
            // The click gives the grid focus; the current index then selects the row before Return
            // opens it.
            clic(grilla()->viewport());
            grilla()->setCurrentIndex(grilla()->model()->index(f, 0));
            QTest::keyClick(grilla(), Qt::Key_Return);
        } else {
            dobleClicEnFila(f);
        }
        QCOMPARE(foco(), QStringLiteral("MECuit"));
        // The CUIT appears with the mask's dashes.
        QCOMPARE(campo("MECuit")->text(), QStringLiteral("27-22222222-8"));
        QCOMPARE(campo("TxtRazon")->text(), QString::fromUtf8("Ferretería Cuyo"));
        QCOMPARE(campo("MECodCalle")->text(), QStringLiteral("20"));
        QCOMPARE(campo("lblCalle")->text(), QStringLiteral("Belgrano"));
        QCOMPARE(campo("MENro")->text(), QStringLiteral("455"));
        QCOMPARE(campo("TxtBarrio")->text(), QStringLiteral("Bombal"));
        // Locality 5002, written by insertarCon, resolves through the catalog to Godoy Cruz,
        // postal code 5501.
        QCOMPARE(control<QLabel>("LblLoca")->text(), QStringLiteral("Godoy Cruz"));
        QCOMPARE(control<QLabel>("lblPostal")->text(), QStringLiteral("5501"));
        QVERIFY(campo("MELoca")->isEnabled());
        // El foco quedó en el CUIT: los botones esperan a que se abra la fila.
        verificarBotones(false, false);
        enter();
        verificarBotones(false, true);

        reemplazar(campo("TxtRazon"), QStringLiteral("Ferretería Cuyo S.A."));
        reemplazar(campo("MENro"), QStringLiteral("460"));
        clic(boton("CmdModificar"));
        QCOMPARE(m.textos(), QStringList{QString::fromUtf8("Modificación Realizada")});
        // Only column 1 (name, upper-cased) and column 5 (number 460) change; the other columns
        // must match the earlier copy.
        QVariantList esperado = antes;
        esperado[1] = QString::fromUtf8("FERRETERÍA CUYO S.A.");
        esperado[5] = 460.0;
        QCOMPARE(fila(27222222228.0, QStringLiteral("I")), esperado);
        QCOMPARE(grilla()->model()->index(filaEnGrilla(QStringLiteral("27-22222222-8")), 1).data().toString(),
                 QString::fromUtf8("FERRETERÍA CUYO S.A."));
        QCOMPARE(foco(), QStringLiteral("CmdSalir"));
        // The other row keeps its mixed-case name because the window never rewrote it.
        QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Con] WHERE cRazSoc = 'Distribuidora Andina'")), 1);
    }

    // El mismo CUIT como contribuyente directo: esta ventana no lo ve, y alta, cambio y baja del
    // cliente lo dejan igual, con sus actividades y su fila de agente. La baja no pregunta.
    void mismoCuitQueUnContribuyenteDirecto() {
        // A type "D" row with one activity row and one agent row shares the CUIT. intacto confirms
        // after each operation that all three are unchanged.
        const double cuit = 20123456786.0;
        insertarCon(cuit, QStringLiteral("D"), QStringLiteral("Contribuyente Directo"));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 11111, 3.5)"), {cuit});
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nPeriPer) VALUES (?, 42001, 52001)"), {cuit});
        const QVariantList directo = fila(cuit, QStringLiteral("D"));
        // QCOMPARE inside the lambda returns only from the lambda; the failure is still recorded
        // for the case.
        auto intacto = [&] {
            QCOMPARE(fila(cuit, QStringLiteral("D")), directo);
            QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Det] WHERE nCuit = ?"), {cuit}), 1);
            QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264ParAgen] WHERE nCuit = ?"), {cuit}), 1);
        };
        abrir();
        GrabadorMensajes m;
        // The grid lists no rows although a "D" row exists.
        QCOMPARE(grilla()->model()->rowCount(), 0);

        ingresarCuit(QStringLiteral("20123456786"));
        verificarBotones(true, false);
        // The shared CUIT opens as new: empty name, Add enabled.
        QVERIFY(campo("TxtRazon")->text().isEmpty());
        completar(QStringLiteral("Cliente Mismo CUIT"), {"30", "99", "", "", "", "5003"});
        clic(boton("CmdAgregar"));
        QCOMPARE(fila(cuit, QStringLiteral("I")).value(1).toString(), QStringLiteral("CLIENTE MISMO CUIT"));
        intacto();

        ingresarCuit(QStringLiteral("20123456786"));
        QCOMPARE(campo("TxtRazon")->text(), QStringLiteral("CLIENTE MISMO CUIT"));
        verificarBotones(false, true);
        reemplazar(campo("TxtRazon"), QStringLiteral("Cliente Renombrado"));
        clic(boton("CmdModificar"));
        intacto();

        ingresarCuit(QStringLiteral("20123456786"));
        // Counts messages before the delete, to show the delete adds neither a question nor a
        // notice.
        const int mostradosAntes = int(m.mostrados.size());
        clic(boton("CmdEliminar"));
        QCOMPARE(m.mostrados.size(), mostradosAntes);  // ni pregunta ni aviso
        QVERIFY(fila(cuit, QStringLiteral("I")).isEmpty());
        intacto();
        QCOMPARE(grilla()->model()->rowCount(), 0);
        verificarVacia();
        verificarBotones(false, false);
        QCOMPARE(foco(), QStringLiteral("CmdSalir"));
        // The whole run produces only these two notices.
        QCOMPARE(m.textos(), (QStringList{QStringLiteral("Alta Realizada"), QString::fromUtf8("Modificación Realizada")}));
    }

    // Otro borró el cliente mientras se lo miraba (error 3167): la baja y la grilla siguen sin avisar.
    void borradoPorOtro_data() {
        QTest::addColumn<bool>("desdeLaGrilla");
        QTest::newRow("al eliminar") << false;
        QTest::newRow("al elegirlo en la grilla") << true;
    }

    // The row is deleted directly in the database after the grid was loaded and, in the "al
    // eliminar" case, after the CUIT was opened. Either way no message appears, and the grid ends
    // with only the surviving row at position 0.
    void borradoPorOtro() {
        QFETCH(bool, desdeLaGrilla);
        insertarCon(20123456786.0, QStringLiteral("I"), QStringLiteral("Ya No Está"));
        insertarCon(27222222228.0, QStringLiteral("I"), QStringLiteral("Sigue Estando"));
        abrir();
        GrabadorMensajes m;
        if (!desdeLaGrilla) ingresarCuit(QStringLiteral("20123456786"));
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE nCuit = 20123456786"));
        if (desdeLaGrilla) {
            dobleClicEnFila(filaEnGrilla(QStringLiteral("20-12345678-6")));
            // Choosing the vanished row in the grid loads no name.
            QVERIFY(campo("TxtRazon")->text().isEmpty());
        } else {
            clic(boton("CmdEliminar"));
            verificarVacia();
            QCOMPARE(foco(), QStringLiteral("CmdSalir"));
        }
        QVERIFY(m.mostrados.isEmpty());
        QCOMPARE(grilla()->model()->rowCount(), 1);
        QCOMPARE(filaEnGrilla(QStringLiteral("27-22222222-8")), 0);
        QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Con]")), 1);
    }

    // Fallas al guardar o borrar: pasan por la traducción de errores y, si no la tiene, se muestran con
    // su número y el nombre de la operación; la operación termina ahí.
    void fallasDeLaBase_data() {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("antes");  // lo que otro hace en la base antes de pulsar el botón
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("filas");  // filas de tipo 'I' del CUIT al final
        // %1 becomes INSERT, UPDATE or DELETE. The trigger aborts that statement with the text
        // "rechazado", which the expected messages include.
        const QString disparador = QStringLiteral("CREATE TRIGGER prueba BEFORE %1 ON [8264Con] BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
        QTest::newRow("alta rechazada") << "CmdAgregar" << disparador.arg(QStringLiteral("INSERT"))
                                        << "Error Nº: 3000\nNo se pudo guardar: rechazado" << "Clientes/Proveedores (AddNewPer)" << 0;
        // Another user adds the same CUIT first. The message is the translated one, titled
        // "Atención", and the other user's row remains.
        QTest::newRow("alta que otro hizo antes")
            << "CmdAgregar" << "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'Otro', 'I')"
            << "La información ya existe o fue dada de alta por otro usuario.\nImposible terminar transacción." << "Atención" << 1;
        QTest::newRow("cambio rechazado") << "CmdModificar" << disparador.arg(QStringLiteral("UPDATE"))
                                          << "Error Nº: 3000\nNo se pudo guardar: rechazado" << "Clientes/Proveedores (AddNewPer)" << 1;
        // All rows are deleted before Modify, so none of type "I" remains.
        QTest::newRow("cambio de una fila borrada") << "CmdModificar" << "DELETE FROM [8264Con]" << "Error Nº: 3167\n"
                                                    << "Clientes/Proveedores (AddNewPer)" << 0;
        // Delete failures read "Error : " and carry the operation name "Eliminar"; save failures
        // read "Error Nº: " and use "AddNewPer" for both add and change.
        QTest::newRow("baja rechazada") << "CmdEliminar" << disparador.arg(QStringLiteral("DELETE"))
                                        << "Error : 3000\nNo se pudo guardar: rechazado" << "Clientes/Proveedores (Eliminar)" << 1;
    }

    void fallasDeLaBase() {
        QFETCH(QString, operacion);
        QFETCH(QString, antes);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(int, filas);
        const bool alta = operacion == QLatin1String("CmdAgregar");
        // Modify and Delete need an existing row; Add instead fills the form after entering the
        // CUIT.
        if (!alta) insertarCon(20123456786.0, QStringLiteral("I"), QStringLiteral("Existente"));
        abrir();
        GrabadorMensajes m;  // sin respuestas encoladas: Cancelar donde se pregunta
        ingresarCuit(QStringLiteral("20123456786"));
        if (alta) completar(QStringLiteral("Nuevo"), {"10", "1", "", "", "", "5001"});
        // Runs the row's database action after the data is on screen but before the button is
        // pressed.
        bd().ejecutar(antes);
        clic(boton(qPrintable(operacion)));
        QCOMPARE(m.mostrados.size(), 1);
        // Matched by prefix, so text that follows the expected start does not matter.
        QVERIFY2(m.mostrados[0].texto.startsWith(texto), qPrintable(m.mostrados[0].texto));
        QCOMPARE(m.mostrados[0].titulo, titulo);
        QCOMPARE(cantidad(QStringLiteral("SELECT COUNT(*) FROM [8264Con] WHERE cTipoCont = 'I'")), filas);
        // La operación no siguió: los datos siguen en pantalla.
        QCOMPARE(campo("MECuit")->text(), QStringLiteral("20-12345678-6"));
        QVERIFY(!campo("TxtRazon")->text().isEmpty());
        // A successful operation moves focus to Salir, as alta shows; here it must not.
        QVERIFY(foco() != QLatin1String("CmdSalir"));
    }

    // Otro cambió el cliente después de abierto: se pregunta; Reintentar escribe lo de la pantalla
    // sobre lo del otro, Cancelar deja lo del otro.
    void cambiadoPorOtro_data() {
        QTest::addColumn<bool>("reintentar");
        QTest::newRow("Reintentar") << true;
        QTest::newRow("Cancelar") << false;
    }

    void cambiadoPorOtro() {
        QFETCH(bool, reintentar);
        insertarCon(20123456786.0, QStringLiteral("I"), QStringLiteral("Original"));
        abrir();
        GrabadorMensajes m;
        // The answer is queued before the question appears.
        m.responder(reintentar ? Reintentar : Cancelar);
        ingresarCuit(QStringLiteral("20123456786"));
        // Another user changes the name and the neighbourhood after the row is opened.
        bd().ejecutar(QStringLiteral("UPDATE [8264Con] SET cRazSoc = 'De Otro', cBarrioDom = 'Otro Barrio' WHERE nCuit = 20123456786"));
        reemplazar(campo("TxtRazon"), QStringLiteral("De Esta Pantalla"));
        clic(boton("CmdModificar"));
        QStringList esperados{QStringLiteral("La información ha sido cambiada por otro usuario.")};
        if (reintentar) esperados << QString::fromUtf8("Modificación Realizada");
        QCOMPARE(m.textos(), esperados);
        QCOMPARE(m.mostrados[0].botones, Botones::ReintentarCancelar);
        const QVariantList f = fila(20123456786.0, QStringLiteral("I"));
        // Retry writes the screen's values over the other user's: the name in upper case and the
        // neighbourhood back to "Centro", the value loaded on screen. Cancel leaves the other
        // user's values.
        QCOMPARE(f.value(1).toString(), reintentar ? QStringLiteral("DE ESTA PANTALLA") : QStringLiteral("De Otro"));
        QCOMPARE(f.value(8).toString(), reintentar ? QStringLiteral("Centro") : QStringLiteral("Otro Barrio"));
    }

    // Códigos de calle y localidad al dejar el campo: el catálogo completa los nombres; un código que no
    // está abre el selector y lo elegido llena los campos.
    void calleYLocalidad() {
        abrir();
        GrabadorMensajes m;
        ingresarCuit(QStringLiteral("20123456786"));
        QLineEdit* calle = campo("MECodCalle");
        QLineEdit* loca = campo("MELoca");

        // A known street code fills the name from the catalog and moves focus to the name field.
        reemplazar(calle, QStringLiteral("40"));
        enter();
        QCOMPARE(campo("lblCalle")->text(), QStringLiteral("Sarmiento"));
        QCOMPARE(foco(), QStringLiteral("lblCalle"));

        // Un código que no está: pasa a 0 y se abre el selector; lo elegido en él llena código y nombre.
        QString abierto;
        // The handler receives the selector window and drives it like the user: it searches
        // "Lavalle" and accepts with Return in the list. It must be registered before the action
        // that opens the selector.
        cuandoAparezca([&](QWidget* d) {
            abierto = QString::fromLatin1(d->metaObject()->className());
            QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtBuscar")), QStringLiteral("Lavalle"));
            QTest::keyClick(d->findChild<QTableView*>(QStringLiteral("dbgLista")), Qt::Key_Return);
        });
        reemplazar(calle, QStringLiteral("99999"));
        campo("MEDpto")->setFocus(Qt::MouseFocusReason);
        // endsWith accepts a namespace prefix in the class name.
        QVERIFY2(abierto.endsWith(QLatin1String("frmPCalles")), qPrintable(abierto));
        QCOMPARE(calle->text(), QStringLiteral("70"));
        QCOMPARE(campo("lblCalle")->text(), QStringLiteral("Lavalle"));
        // QTRY_COMPARE polls because focus returns only once the form is active again.
        QTRY_COMPARE(foco(), QStringLiteral("lblCalle"));  // cuando la ventana vuelve a estar activa

        // En blanco: 0, sin selector, y a escribir el nombre de la calle a mano.
        abierto.clear();
        reemplazar(calle, QString());
        enter();
        // A blank street code becomes "0" without a selector, leaving the street name to be typed
        // by hand.
        QCOMPARE(calle->text(), QStringLiteral("0"));
        QCOMPARE(foco(), QStringLiteral("lblCalle"));

        reemplazar(loca, QStringLiteral("5010"));
        enter();
        // Locality 5010 resolves to San Rafael, postal code 5600, province Mendoza.
        QCOMPARE(control<QLabel>("LblLoca")->text(), QStringLiteral("San Rafael"));
        QCOMPARE(control<QLabel>("lblPostal")->text(), QStringLiteral("5600"));
        QCOMPARE(control<QLabel>("LblProvincia")->text(), QStringLiteral("Mendoza"));

        // Localidad que no está, cancelando el selector: queda 0 y sin nombre.
        cuandoAparezca([&](QWidget* d) {
            abierto = QString::fromLatin1(d->metaObject()->className());
            // Escape closes the locality selector without choosing anything.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        reemplazar(loca, QStringLiteral("77777"));
        enter();
        QVERIFY2(abierto.endsWith(QLatin1String("frmPLocalidades")), qPrintable(abierto));
        // Waits for the form to be active again before reading the fields.
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
        QCOMPARE(loca->text(), QStringLiteral("0"));
        QVERIFY(control<QLabel>("LblLoca")->text().isEmpty());
        QVERIFY(control<QLabel>("LblProvincia")->text().isEmpty());

        // Hacia Salir no se busca nada.
        reemplazar(loca, QStringLiteral("77777"));
        boton("CmdSalir")->setFocus(Qt::MouseFocusReason);
        // Moving to Salir skips the lookup, so the unknown code stays as typed.
        QCOMPARE(loca->text(), QStringLiteral("77777"));
        QVERIFY(m.mostrados.isEmpty());
    }

    // Teclas en la grilla: sin filas avisan; con filas, una tecla que escribe lleva al CUIT.
    void tecladoDeLaGrilla() {
        abrir();
        {
            // Scoped so that these three messages are checked apart from the ones that follow.
            GrabadorMensajes m;
            clic(grilla()->viewport());
            QTest::keyClick(grilla(), Qt::Key_Return);
            QTest::keyClick(grilla(), Qt::Key_2);
            QTest::mouseDClick(grilla()->viewport(), Qt::LeftButton);
            // With an empty grid, Return, a digit key and a double-click each show the same
            // notice.
            QCOMPARE(m.textos(), QStringList(3, QStringLiteral("No Existen Contribuyentes")));
        }
        insertarCon(20123456786.0, QStringLiteral("I"), QStringLiteral("Distribuidora Andina"));
        // The window is recreated so the grid lists the row just inserted.
        ventana_.reset();
        abrir();
        GrabadorMensajes m;
        clic(grilla()->viewport());
        QCOMPARE(foco(), QStringLiteral("DBGrid1"));
        QTest::keyClick(grilla(), Qt::Key_Down);
        QCOMPARE(foco(), QStringLiteral("DBGrid1"));
        // Navigation keys keep focus in the grid; a key that types text moves focus to the CUIT
        // field.
        QTest::keyClick(grilla(), Qt::Key_A);
        QCOMPARE(foco(), QStringLiteral("MECuit"));
        QVERIFY(m.mostrados.isEmpty());
        QTest::keyClick(campo("MECuit"), Qt::Key_Escape);
        // Escape in the CUIT field closes the window.
        QVERIFY(!ventana_->isVisible());
    }

    // El menú "Datos › Clientes/Proveedores" abre la ventana modal, ya sin el texto de carga.
    void desdeElMenu() {
        // The client menus must be registered before the main window is created so the action
        // exists.
        registrarMenusClientes();
        MDIfrmPpal principal;
        QString titulo, mensaje;
        bool modal = false;
        // The title, the modality with the main window as parent, and the main window's current
        // message are all captured while the dialog is showing; reject() then closes it.
        cuandoAparezca([&](QWidget* d) {
            titulo = d->windowTitle();
            modal = d->isModal() && d->parentWidget() == &principal;
            mensaje = principal.mensajeActual();
            static_cast<QDialog*>(d)->reject();
        });
        principal.findChild<QAction*>(QStringLiteral("mnuDatosCliProv"))->trigger();
        QCOMPARE(titulo, kTitulo);
        QVERIFY(modal);
        // An empty message means the loading text was already cleared when the dialog appeared.
        QCOMPARE(mensaje, QString());
    }
};

// Creates the application and runs each private slot with init and cleanup around it. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFrmp301)
#include "tst_frmp301.moc"
